#include "engine/input/touch_look_area.h"

#include "engine/core/type_registry.h"

namespace engine {

void TouchLookArea::Emit(Input& input, Vec2 delta) {
    value_ = delta * sensitivity;
    input.FeedAxis(horizontalAxis, value_.x);
    input.FeedAxis(verticalAxis, value_.y);
}

void TouchLookArea::OnHeld(Input& input, const Touch& touch) { Emit(input, touch.deltaPosition); }

// The last stretch of a drag, moved in the frame the finger lifts, still turns the view.
void TouchLookArea::OnReleased(Input& input, const Touch* last) { Emit(input, last ? last->deltaPosition : Vec2(0, 0)); }

void TouchLookArea::Describe(TypeBuilder<TouchLookArea>& t) {
    t.base<TouchControl>()
        .field("sensitivity", &TouchLookArea::sensitivity)
        .field("horizontalAxis", &TouchLookArea::horizontalAxis)
        .field("verticalAxis", &TouchLookArea::verticalAxis)
        .state("value", &TouchLookArea::value_);
}

}  // namespace engine
