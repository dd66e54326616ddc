/*
 * Registers the pick-ups, the detector, the doors, the drawer and the light switch with the type
 * registry, then adds the scene checks that go with them. The checks look at scene data and report
 * bad values as error text; they change nothing.
 */
#include "game/interaction/interaction_types.h"

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/common/scene_check.h"
#include "game/interaction/cupboard_interact.h"
#include "game/interaction/door.h"
#include "game/interaction/drawer.h"
#include "game/interaction/interactables.h"
#include "game/interaction/light_switch.h"
#include "game/interaction/lighter.h"
#include "game/interaction/pick.h"
#include "game/interaction/pickables.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"
#include "game/sound_light/light_manager.h"

namespace game {

void registerInteractionTypes(engine::TypeRegistry& types) {
    types.add<Pickables>("Pickables");
    types.add<interactables>("interactables");
    types.add<Pick>("Pick");
    types.add<Lighter>("Lighter");
    // A record and not a component: it is registered through a different call from the behaviours
    // around it.
    types.record<DoorValues>("DoorValues");
    types.add<Door>("Door");
    types.add<VessaRoomsDoor>("VessaRoomsDoor");
    types.add<WashroomDoor>("WashroomDoor");
    types.add<CupboardInteract>("CupboardInteract");
    // These pairs repeat DrawerType's enumerators by hand, so a new or renumbered value must be
    // changed in both places.
    types.enumeration<DrawerType>("DrawerType", {{"Open", 0}, {"Close", 1}});
    types.add<Drawer>("Drawer");
    types.add<LightSwitch>("LightSwitch");
    registerDoorValuesCheck(types);
    // A switch's light number must index the scene's light list (checked where the scene has
    // its light manager).
    AddSceneCheck<LightSwitch>(types, [](const LightSwitch& s, const engine::Scene& scene, const std::string& where,
                                         std::vector<std::string>& errors) {
        const LightManager* lights = LightManager::InScene(scene);
        // With three lights listed, 0 to 2 pass while -1 and 3 are reported. The size is cast to
        // int so that both comparisons stay signed.
        if (!lights || (s.LightNum >= 0 && s.LightNum < int(lights->Lights.size()))) return;
        errors.push_back(where + ": LightSwitch.LightNum " + std::to_string(s.LightNum) +
                         " is not a light of LightManager.Lights (" + std::to_string(lights->Lights.size()) +
                         " listed)");
    });
}

}  // namespace game
