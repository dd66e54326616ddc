/*
 * Decides what a press on this door does from Islocked and the flags Pick holds. An unlocked door
 * is left to Door; a locked one either refuses through Showtext or starts the cutscene and
 * unlocks.
 */
#include "game/interaction/vessa_rooms_door.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/timeline_controller.h"
#include "game/common/speech_lines.h"
#include "game/interaction/action_button.h"
#include "game/interaction/pick.h"

namespace game {

void VessaRoomsDoor::Describe(engine::TypeBuilder<VessaRoomsDoor>& t) {
    t.base<Door>()
        .field("RoomOpenTimeline", &VessaRoomsDoor::RoomOpenTimeline)
        .field("RotationVal", &VessaRoomsDoor::RotationVal)
        .op("DoorOpen", &VessaRoomsDoor::DoorOpen)
        .op("Doorclose", &VessaRoomsDoor::Doorclose);
}

void VessaRoomsDoor::AddItemDataIntoActionBtn(Pick* pick) { Door::AddItemDataIntoActionBtn(pick); }

void VessaRoomsDoor::SetItemBtn(Pick* pick) {
    if (!pick) return;
    if (!Islocked) {
        Door::SetItemBtn(pick);
        return;
    }
    // Once the crowbar is in hand the key no longer opens this door.
    if (!pick->KeyPicked || pick->CrowbarPicked) {
        LockedHandle();
        HideActionButton(*pick);
        StartRoutine(Showtext());
        return;
    }
    if (RoomOpenTimeline) RoomOpenTimeline->Play();
    // This press does not swing the door itself; Door::SetItemBtn is reached from the next press
    // on.
    Islocked = false;
}

engine::Routine VessaRoomsDoor::Showtext() {
    // Keeps Pick from offering the door during the wait; the flag comes back even when no
    // SpeechLines is found.
    canInteract = false;
    if (SpeechLines* lines = world().FindObjectOfType<SpeechLines>()) lines->ActiveDialogues();
    co_await engine::Wait::Realtime(kRefusedSeconds);
    canInteract = true;
}

void VessaRoomsDoor::DoorOpen() { CustomDoorOpen(RotationVal); }

// A RotationVal of (0, 90, 0) is passed on as (0, -90, 0).
void VessaRoomsDoor::Doorclose() { CustomDoorClose(-RotationVal); }

}  // namespace game
