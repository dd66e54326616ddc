#pragma once
// A slider over [minValue, maxValue]. Every way of setting the value clamps it to the range
// (and rounds it with wholeNumbers); onValueChanged runs only when the value really changes,
// with the new value. Pressing or dragging on the slider sets the value from the pointer's
// place along the slider's rect, when it is interactable.
#include "engine/core/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    // Optional visuals, re-anchored to the value: the fill grows from the start, the handle
    // sits at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    FloatEventList onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range re-applies it to the value, notifying when the value changes.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    // A scene-set value is brought into the range (without notifying).
    void Awake() override;

    static void Describe(TypeBuilder<Slider>& t);

protected:
    void OnPointerDown(Vec2 p) override;
    void OnDrag(Vec2 p) override;

private:
    void Set(float v, bool notify);
    float Constrain(float v) const;
    void SetFromPointer(Vec2 p);
    void UpdateVisuals();

    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
};

}  // namespace engine
