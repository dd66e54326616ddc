#pragma once
// The door of the antagonist's room: locked until the player has the key (and not yet the
// crowbar), when the room cutscene plays and it becomes a plain door. A refused press rattles
// the handle and starts her next speech line.
#include "engine/core/routine.h"
#include "game/interaction/door.h"

namespace game {

class TimelineController;

class VessaRoomsDoor : public Door {
public:
    engine::Ref<TimelineController> RoomOpenTimeline;
    engine::Vec3 RotationVal{0, 0, 0};  // Euler angles (degrees) for DoorOpen

    void AddItemDataIntoActionBtn(Pick* pick) override;
    void SetItemBtn(Pick* pick) override;
    // Virtual operations added, in slot order.
    virtual void DoorOpen();
    virtual void Doorclose();  // to -RotationVal

    static void Describe(engine::TypeBuilder<VessaRoomsDoor>& t);

    static constexpr double kRefusedSeconds = 1;  // real time out of the offer after a refusal

private:
    engine::Routine Showtext();
};

}  // namespace game
