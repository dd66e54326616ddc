#pragma once
// On-screen joystick (left half of the screen by default): the owning finger's offset from where
// it went down, over `radius` pixels, gives "Horizontal" and "Vertical" in [-1, 1].
#include <string>

#include "engine/input/touch_control.h"

namespace engine {

class TouchJoystick final : public TouchControl {
public:
    TouchJoystick() { max = Vec2(0.5f, 1.0f); }

    float radius = 100;    // pixels of finger travel for a full deflection
    float deadZone = 0.1f;  // fraction of the radius that reads as 0; the rest is rescaled to 0..1
    std::string horizontalAxis{axis::kHorizontal};
    std::string verticalAxis{axis::kVertical};

    // This frame's deflection (0 while no finger owns the stick).
    Vec2 value() const { return value_; }

    static void Describe(TypeBuilder<TouchJoystick>& t);

protected:
    void OnHeld(Input& input, const Touch& touch) override;
    void OnReleased(Input& input, const Touch* last) override;

private:
    Vec2 value_{0, 0};
};

}  // namespace engine
