#include "game/interaction/interaction_types.h"

#include "engine/core/type_registry.h"
#include "game/interaction/chimpta_picked.h"
#include "game/interaction/clue_show.h"
#include "game/interaction/crowbar_pick.h"
#include "game/interaction/cupboard_interact.h"
#include "game/interaction/door.h"
#include "game/interaction/drawer.h"
#include "game/interaction/interactables.h"
#include "game/interaction/key_interact.h"
#include "game/interaction/lighter.h"
#include "game/interaction/locker_combination.h"
#include "game/interaction/memories_get.h"
#include "game/interaction/phone_interact.h"
#include "game/interaction/pick.h"
#include "game/interaction/pickables.h"
#include "game/interaction/safe_locker.h"
#include "game/interaction/tea_maker.h"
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
    // Props, carried tools and the safe.
    types.add<KeyInteract>("KeyInteract");
    types.add<TeaMaker>("TeaMaker");
    types.add<PhoneInteract>("PhoneInteract");
    types.add<ClueShow>("ClueShow");
    types.add<MemoriesGet>("MemoriesGet");
    types.add<ChimptaPicked>("ChimptaPicked");
    types.add<CrowbarPick>("CrowbarPick");
    types.add<SafeLocker>("SafeLocker");
    types.add<LockerCombination>("LockerCombination");
    registerLockerCombinationCheck(types);
}

}  // namespace game
