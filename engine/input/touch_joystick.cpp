/*
 * Turns the owning finger's offset from its starting point into two axis values, fed to Input in
 * each held frame.
 */
#include "engine/input/touch_joystick.h"

#include <cmath>

#include "engine/core/type_registry.h"

namespace engine {

void TouchJoystick::OnHeld(Input& input, const Touch& touch) {
    // Both limits protect divisions: r is at least 1, and 1 - dz at least about 0.01.
    const float r = radius > 1.0f ? radius : 1.0f;
    const float dz = math::Clamp(deadZone, 0.0f, 0.99f);
    Vec2 v = (touch.position - origin()) / r;
    const float m = glm::length(v);
    // This branch also takes m = 0, so v / m below never divides by zero. With radius 100 and dead
    // zone 0.1, a finger 55 pixels to the right gives m = 0.55 and a value of (0.55 - 0.1) / 0.9 =
    // 0.5.
    if (m <= dz) {
        value_ = Vec2(0, 0);
    } else {
        // Radial dead zone, rescaled so the stick still reaches 1 at the rim.
        const float clamped = m > 1.0f ? 1.0f : m;
        value_ = v / m * ((clamped - dz) / (1.0f - dz));
    }
    input.FeedAxis(horizontalAxis, value_.x);
    input.FeedAxis(verticalAxis, value_.y);
}

void TouchJoystick::OnReleased(Input&, const Touch*) { value_ = Vec2(0, 0); }

void TouchJoystick::Describe(TypeBuilder<TouchJoystick>& t) {
    t.base<TouchControl>()
        .field("radius", &TouchJoystick::radius)
        .field("deadZone", &TouchJoystick::deadZone)
        .field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .state("value", &TouchJoystick::value_);
}

}  // namespace engine
