#pragma once
// On-screen look area (right half of the screen by default): the owning finger's movement this
// frame in pixels × `sensitivity` gives "Mouse X" and "Mouse Y", per-frame look amounts.
#include <string>

#include "engine/input/touch_control.h"

namespace engine {

class TouchLookArea final : public TouchControl {
public:
    TouchLookArea() { min = Vec2(0.5f, 0.0f); }

    float sensitivity = 0.1f;  // axis units per pixel of finger movement
    std::string horizontalAxis{axis::kMouseX};
    std::string verticalAxis{axis::kMouseY};

    // This frame's look amount.
    Vec2 value() const { return value_; }

    static void Describe(TypeBuilder<TouchLookArea>& t);

protected:
    void OnFrameStart() override { value_ = Vec2(0, 0); }
    void OnHeld(Input& input, const Touch& touch) override;
    void OnReleased(Input& input, const Touch* last) override;

private:
    void Emit(Input& input, Vec2 delta);
    Vec2 value_{0, 0};
};

}  // namespace engine
