#pragma once
// Keyboard and mouse beside the touch kit: Escape pauses and resumes through the HUD, E or the
// left mouse button presses the HUD's action button while it is shown (walking, sprinting,
// crouching, jumping and looking are the first-person controller's own keys and axes). Also
// applies the comfort settings that change play: head bob and inverted look
// (game/common/settings_keys.h).
//
// A world service (`world.get<DesktopControls>()`), made by the boot path for every world, so
// a play recorded in the window replays headless to the same log. It acts in the input stage,
// right after the input snapshot.
#include "engine/core/service.h"

namespace game {

class DesktopControls final : public engine::Service {
public:
    explicit DesktopControls(engine::World& world);
    void OnStage(engine::Stage stage) override;

private:
    void ApplyComfort();
    float headBob_ = -1;  // the controller's own amount, taken the first time head bob is turned off
};

}  // namespace game
