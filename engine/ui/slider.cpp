/*
 * Keeps a number in a range and shows it by moving the anchors of a fill and a handle. SetValue,
 * the normalized setter, pointer input and the range setters all go through Set, which constrains
 * the value, updates the visuals and then notifies. Awake writes the value directly, so it
 * notifies nobody.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_state.h"

namespace engine {

namespace {

// Screen y points up, so TopToBottom runs against its axis just as RightToLeft does.
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int Axis(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0; }

}  // namespace

float Slider::Constrain(float v) const {
    // The ends may be given in reverse, and std::clamp needs them in order.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // NaN differs even from itself, so it would get past the equality test below.
    if (std::isnan(v)) return;
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0;
    // Also works for a reversed range: with min 10 and max 0, the value 2 gives (2 - 10) / (0 -
    // 10) = 0.8.
    return math::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float n) { SetValue(math::Lerp(minValue_, maxValue_, math::Clamp01(n))); }

void Slider::SetMinValue(float v) {
    if (std::isnan(v) || v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, but its place in the range has still moved:
    // 5 in 0..10 sits at 0.5, and in -10..10 at 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Awake() {
    if (std::isnan(value_)) value_ = minValue_;
    value_ = Constrain(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis(direction);
    const bool rev = Reversed(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1, and the handle
        // sits at 0.75.
        if (rev) fill->anchorMin[axis] = 1 - n;
        else fill->anchorMax[axis] = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        handle->anchorMin[axis] = handle->anchorMax[axis] = rev ? 1 - n : n;
    }
}

void Slider::SetFromPointer(Vec2 p) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    const int axis = Axis(direction);
    const float length = r.size()[axis];
    // An empty rect has no place to measure, and the division below would fail.
    if (length <= 0) return;
    // With the rect starting at 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when
    // reversed. Pointers past either end stick to that end.
    float n = math::Clamp01((p[axis] - r.min()[axis]) / length);
    if (Reversed(direction)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(Vec2 p) {
    // The UI service sends events to non-interactable widgets too, so the check has to be made
    // here.
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(p);
}

void Slider::OnDrag(Vec2 p) {
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(p);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.base<Selectable>()
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue);
    ui::ComputedState<Slider>(t, "normalizedValue", [](const Slider& s) { return json(s.normalizedValue()); });
}

}  // namespace engine
