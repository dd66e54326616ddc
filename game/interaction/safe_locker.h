#pragma once
// The safe: a press takes the camera to the close-up of its dial (the puzzle, LockerCombination,
// is told which shot to end) and, a second of real time later, shows the HUD's locker panel.
// A carried lighter that is lit is dimmed for the close-up.
#include "engine/core/routine.h"
#include "game/camera/camera_focus.h"
#include "game/interaction/interactables.h"

namespace game {

class SafeLocker : public interactables {
public:
    engine::Ref<CameraFocus> CamFocus;  // the close-up of the dial

    void SetItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<SafeLocker>& t);

    static constexpr float kDimmedLighter = 0.5f;
    static constexpr double kPanelDelaySeconds = 1;

private:
    engine::Routine ActiveLockerUI();
};

}  // namespace game
