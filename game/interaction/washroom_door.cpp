/*
 * Sorts a press into three cases, tested in order: room already opened, no crowbar yet, first
 * press with the crowbar. OpenedRoom is tested first, so once it is set the crowbar no longer
 * matters.
 */
#include "game/interaction/washroom_door.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/timeline_controller.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/pick.h"

namespace game {

void WashroomDoor::Describe(engine::TypeBuilder<WashroomDoor>& t) {
    t.base<Door>()
        .field("ActiveObject", &WashroomDoor::ActiveObject)
        .field("RoomOpenTimeline", &WashroomDoor::RoomOpenTimeline)
        .field("OpenedRoom", &WashroomDoor::OpenedRoom);
}

void WashroomDoor::SetItemBtn(Pick* pick) {
    if (!pick) return;
    if (OpenedRoom) {
        CanShowText = false;
        Door::SetItemBtn(pick);
        return;
    }
    if (!pick->CrowbarPicked) {
        // The action button stays up.
        if (CanShowText)
            if (UIManager* ui = UIManager::Existing(world())) ui->SetInfo(Text);
        // Runs on each refused press, even when CanShowText is false and no line is shown.
        if (ActiveObject) ActiveObject->SetActive(true);
        return;
    }
    if (RoomOpenTimeline) RoomOpenTimeline->Play();
    OpenedRoom = true;
}

}  // namespace game
