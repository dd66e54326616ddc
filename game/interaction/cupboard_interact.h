#pragma once
// The cupboard: refused with its line until the player holds the screwdriver; then its
// cutscene plays once and it leaves the offer. It never swings like a door.
#include "game/interaction/door.h"

namespace game {

class TimelineController;

class CupboardInteract : public Door {
public:
    engine::Ref<TimelineController> controller;  // the cutscene that opens the cupboard

    void SetItemBtn(Pick* pick) override;
    bool Swings() const override { return false; }

    static void Describe(engine::TypeBuilder<CupboardInteract>& t);
};

}  // namespace game
