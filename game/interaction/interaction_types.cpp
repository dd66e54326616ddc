#include "game/interaction/interaction_types.h"

#include "engine/core/type_registry.h"
#include "game/interaction/cupboard_interact.h"
#include "game/interaction/door.h"
#include "game/interaction/drag_drop.h"
#include "game/interaction/drawer.h"
#include "game/interaction/interactables.h"
#include "game/interaction/lighter.h"
#include "game/interaction/pick.h"
#include "game/interaction/pickables.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"

namespace game {

void registerInteractionTypes(engine::TypeRegistry& types) {
    types.add<Pickables>("Pickables");
    types.add<interactables>("interactables");
    types.add<Pick>("Pick");
    types.add<Lighter>("Lighter");
    types.record<DoorValues>("DoorValues");
    types.add<Door>("Door");
    types.add<VessaRoomsDoor>("VessaRoomsDoor");
    types.add<WashroomDoor>("WashroomDoor");
    types.add<CupboardInteract>("CupboardInteract");
    types.enumeration<DrawerType>("DrawerType", {{"Open", 0}, {"Close", 1}});
    types.add<Drawer>("Drawer");
    registerDoorValuesCheck(types);
    // Drag and drop.
    types.add<Drag_Drop>("Drag_Drop");
}

}  // namespace game
