/*
 * Registers the scare trigger components by name and adds scene checks for four of them. A check
 * receives one component and a text saying where it sits, and appends a readable message to the
 * error list for each wiring mistake it finds. The helpers above the registration function cover
 * three kinds of mistake: a light index out of range, an object without a needed component, and an
 * object without a tween of a given id. Unset references produce no error.
 */
#include "game/events/scare_types.h"

#include <string>
#include <vector>

#include "engine/anim/tween_animation.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/common/scene_check.h"
#include "game/events/custom_room_open.h"
#include "game/events/door_knock_blink.h"
#include "game/events/furniture_down.h"
#include "game/events/light_blink_trigger.h"
#include "game/events/light_off.h"
#include "game/events/phone_call.h"
#include "game/events/picture_down.h"
#include "game/events/room_light_off.h"
#include "game/events/stool_down.h"
#include "game/interaction/door.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"
#include "game/sound_light/light_manager.h"

namespace game {

namespace {

// A blinking light's index must be one of the scene's light manager's lights (when the scene has one).
void CheckLightIndex(const engine::Scene& scene, const std::string& where, const std::string& field, int index,
                     std::vector<std::string>& errors) {
    // Without a light manager in the scene there is nothing to compare with, so the index passes
    // whatever its value.
    const LightManager* lights = LightManager::InScene(scene);
    // With 4 lights listed, 0 to 3 pass while -1 and 4 are reported; with an empty list every
    // index is reported. The sign is tested before the int comparison with the size.
    if (!lights || (index >= 0 && index < int(lights->Lights.size()))) return;
    errors.push_back(where + ": " + field + " " + std::to_string(index) + " is not a light of LightManager.Lights (" +
                     std::to_string(lights->Lights.size()) + " listed)");
}

// An object can carry several tween components, so each one's id is compared; finding some tween
// is not enough.
bool HasTween(const engine::GameObject& go, const std::string& id) {
    for (const engine::TweenAnimation* t : go.GetComponents<engine::TweenAnimation>())
        if (t->id == id) return true;
    return false;
}

// A set reference whose object lacks what the trigger drives there: it would silently do nothing.
template <class C>
void CheckCarries(const engine::Ref<engine::GameObject>& ref, const std::string& where, const std::string& field,
                  const char* type, std::vector<std::string>& errors) {
    // An unset reference is accepted here, so a trigger may leave the field empty; only a set one
    // is tested.
    if (ref && !ref->GetComponent<C>())
        errors.push_back(where + ": " + field + " \"" + ref->path() + "\" has no " + type);
}

// Compares by tween id where CheckCarries compares by component type, because the id is plain data
// that the type system cannot check.
void CheckTween(const engine::Ref<engine::GameObject>& ref, const std::string& where, const std::string& field,
                const char* id, std::vector<std::string>& errors) {
    if (ref && !HasTween(*ref, id))
        errors.push_back(where + ": " + field + " \"" + ref->path() + "\" has no tween animation \"" + id + "\"");
}

}  // namespace

void registerScareTypes(engine::TypeRegistry& types) {
    types.add<DoorKnockBlink>("DoorKnockBlink");
    types.add<FurnitureDown>("FurnitureDown");
    types.add<StoolDown>("StoolDown");
    types.add<PictureDown>("PictureDown");
    types.add<PhoneCall>("PhoneCall");
    types.add<LightBlinkTrigger>("LightBlinkTrigger");
    types.add<LightOff>("LightOff");
    types.add<RoomLightOff>("RoomLightOff");
    types.add<CustomRoomOpen>("CustomRoomOpen");

    // This check takes the scene as well, because a light index has meaning only against that
    // scene's light manager; checks that look only at the component's own references omit it.
    AddSceneCheck<DoorKnockBlink>(types, [](const DoorKnockBlink& d, const engine::Scene& scene,
                                            const std::string& where, std::vector<std::string>& errors) {
        // The door is tested twice, for its component and for its "KnockDoor" tween, so one
        // wrongly wired object can add two errors.
        CheckCarries<WashroomDoor>(d.DoorObject, where, "DoorKnockBlink.DoorObject", "WashroomDoor", errors);
        CheckTween(d.DoorObject, where, "DoorKnockBlink.DoorObject", "KnockDoor", errors);
        CheckCarries<VessaRoomsDoor>(d.VessaRoomDoor, where, "DoorKnockBlink.VessaRoomDoor", "VessaRoomsDoor", errors);
        CheckLightIndex(scene, where, "DoorKnockBlink.LightNum", d.lightNum(), errors);
    });
    AddSceneCheck<FurnitureDown>(
        types, [](const FurnitureDown& f, const std::string& where, std::vector<std::string>& errors) {
            // The shelf needs its "Down" tween only when the flag marks this trigger as a
            // bookshelf; otherwise the reference is not looked at.
            if (f.IsBookShelf) CheckTween(f.BookShelf, where, "FurnitureDown.BookShelf", "Down", errors);
        });
    AddSceneCheck<LightBlinkTrigger>(types, [](const LightBlinkTrigger& l, const engine::Scene& scene,
                                               const std::string& where, std::vector<std::string>& errors) {
        CheckLightIndex(scene, where, "LightBlinkTrigger.LightNum", l.LightNum, errors);
    });
    AddSceneCheck<CustomRoomOpen>(
        types, [](const CustomRoomOpen& c, const std::string& where, std::vector<std::string>& errors) {
            CheckCarries<Door>(c.DoorObj, where, "CustomRoomOpen.DoorObj", "Door", errors);
        });
}

}  // namespace game
