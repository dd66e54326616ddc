/*
 * Keeps the printable name of each sound id in one table, which serves both name lookup and
 * registration with the type registry.
 */
#include "game/common/sound_ids.h"

#include "engine/core/type_registry.h"

namespace game {

namespace {
// The index is the id: DoorOpen = 5 finds kNames[5], "DoorOpen". A new member needs the same
// position here and a higher kSoundIdCount; an entry left out would be null.
const char* const kNames[kSoundIdCount] = {
    "None", "BgSound", "Gameplay", "ButtonClick", "DoorHandle", "DoorOpen", "DoorClose", "Clue",
    "LightBlink", "Vessavoice", "DrawerOpen", "Pick", "LighterActive", "CattleMove", "FuseCircutOn",
    "FuseCircuitOff", "LightSwitch", "DoorShake", "Wispering", "BookShelfFall", "PhoneCall",
    "Phonewispering", "CallEnd", "BulbSmash", "StoolFall", "TerrorSound", "AccentMusic",
    "SafeLockerOpen", "SafeOpen", "GunShot", "WrongStepSafe"};
}  // namespace

const char* SoundIdName(SoundIds id) {
    const int v = static_cast<int>(id);
    return v >= 0 && v < kSoundIdCount ? kNames[v] : nullptr;
}

void registerSoundIds(engine::TypeRegistry& types) {
    std::vector<std::pair<std::string, int>> values;
    for (int i = 0; i < kSoundIdCount; ++i) values.emplace_back(kNames[i], i);
    types.enumeration<SoundIds>("SoundIds", std::move(values));
}

}  // namespace game
