#pragma once
// The game's whole sound vocabulary: every sound is requested by member.

namespace engine { class TypeRegistry; }

namespace game {

enum class SoundIds : int {
    None = 0,
    BgSound = 1,
    Gameplay = 2,
    ButtonClick = 3,
    DoorHandle = 4,
    DoorOpen = 5,
    DoorClose = 6,
    Clue = 7,
    LightBlink = 8,
    Vessavoice = 9,
    DrawerOpen = 10,
    Pick = 11,
    LighterActive = 12,
    CattleMove = 13,
    FuseCircutOn = 14,
    FuseCircuitOff = 15,
    LightSwitch = 16,
    DoorShake = 17,
    Wispering = 18,
    BookShelfFall = 19,
    PhoneCall = 20,
    Phonewispering = 21,
    CallEnd = 22,
    BulbSmash = 23,
    StoolFall = 24,
    TerrorSound = 25,
    AccentMusic = 26,
    SafeLockerOpen = 27,
    SafeOpen = 28,
    GunShot = 29,
    WrongStepSafe = 30,
};

inline constexpr int kSoundIdCount = 31;

// The member's name ("DoorOpen"), or null for a value outside the enumeration.
const char* SoundIdName(SoundIds id);
// Registers the enumeration so scene data can name members.
void registerSoundIds(engine::TypeRegistry& types);

}  // namespace game
