#pragma once
// The washroom door: refused (its line and ActiveObject) until the player holds the crowbar;
// the first press with it plays the cutscene that opens the room; later presses swing it as a
// plain door, without the line.
#include "game/interaction/door.h"

namespace game {

class TimelineController;

class WashroomDoor : public Door {
public:
    engine::Ref<engine::GameObject> ActiveObject;  // activated on a refused press
    engine::Ref<TimelineController> RoomOpenTimeline;
    bool OpenedRoom = false;  // the cutscene has been started

    void SetItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<WashroomDoor>& t);
};

}  // namespace game
