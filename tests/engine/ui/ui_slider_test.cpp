// Slider values: clamping, rounding, change notification, dragging.
#include <cmath>

#include "ui_test_support.h"

namespace uitest {
namespace {

// Each test builds its own rig: a slider on a canvas, with a listener that appends every notified
// value to a list. The tests drive the slider through its setters or through pointer events, then
// compare both the resulting value and that list, which shows missing and surplus notifications
// alike. The listener holds the rig's address, so a rig must stay where it was built.
struct SliderRig : UiRig {
    SliderRig() : canvas(MakeCanvas()) {
        // The slider covers x from 100 to 500 and y from 100 to 140; the drag positions below are
        // worked out from this.
        GameObject& go = Box(canvas, "Volume", {100, 100, 400, 40});
        go.AddComponent<Image>();
        slider = go.AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    GameObject& canvas;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST(UiSlider, SettingTheValueClampsRoundsAndNotifiesOnlyOnChange) {
    struct Step { float set; float expectValue; bool notified; };
    struct Case { const char* name; float min, max; bool whole; float start; std::vector<Step> steps; };
    // In the whole-number case 3.6 becomes 4 and notifies, while 4.2 also rounds to 4 and stays
    // silent: the comparison is made after rounding. Clamping works alike, as 11 after 12 is still
    // 10.
    const Case cases[] = {
        {"same value fires nothing", 0, 1, false, 0.5f, {{0.5f, 0.5f, false}}},
        {"a change fires once with the new value", 0, 1, false, 0.5f, {{0.25f, 0.25f, true}, {0.25f, 0.25f, false}}},
        {"clamped to the range", 0, 10, false, 5, {{12, 10, true}, {11, 10, false}, {-3, 0, true}}},
        {"whole numbers round", 0, 10, true, 5, {{3.4f, 3, true}, {3.6f, 4, true}, {4.2f, 4, false}, {9.5f, 10, true}}},
        {"not a number is ignored", 0, 1, false, 0.5f, {{std::nanf(""), 0.5f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderRig rig;
        Slider& s = *rig.slider;
        s.SetMaxValue(c.max);
        s.SetMinValue(c.min);
        s.SetWholeNumbers(c.whole);
        s.SetValueWithoutNotify(c.start);
        // Changing the range can move the value and notify, so whatever the setup recorded is
        // dropped before the steps are counted.
        rig.changes.clear();
        for (const Step& step : c.steps) {
            const size_t before = rig.changes.size();
            s.SetValue(step.set);
            EXPECT_FLOAT_EQ(s.value(), step.expectValue) << "after setting " << step.set;
            // Comparing the count catches a double notification as well as a missing one. It is
            // fatal because back() below needs an entry.
            ASSERT_EQ(rig.changes.size(), before + (step.notified ? 1 : 0)) << "after setting " << step.set;
            if (step.notified) {
                EXPECT_FLOAT_EQ(rig.changes.back(), step.expectValue);
            }
        }
    }
}

TEST(UiSlider, WithoutNotifyAndRangeChanges) {
    SliderRig rig;
    Slider& s = *rig.slider;
    s.SetValueWithoutNotify(0.8f);
    EXPECT_FLOAT_EQ(s.value(), 0.8f);
    EXPECT_TRUE(rig.changes.empty());
    s.SetMaxValue(0.5f);  // the value no longer fits: it follows, and says so
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    EXPECT_EQ(rig.changes, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);
}

TEST(UiSlider, DraggingSetsTheValueAlongTheRect) {
    SliderRig rig;
    Slider& s = *rig.slider;
    s.SetMinValue(0);
    s.SetMaxValue(4);
    UI& ui = rig.ui();
    // (200 - 100) / 400 is 0.25, which on a range of 0 to 4 gives 1.
    ui.PointerDown({200, 120});  // a quarter along
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    // (400 - 100) / 400 is 0.75, hence 3.
    ui.PointerMove({400, 300});  // off the slider vertically: still dragging
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    ui.PointerMove({900, 120});  // past the end
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    ui.PointerUp({900, 120});
    ui.PointerMove({100, 120});  // released: moving changes nothing
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    EXPECT_EQ(rig.changes, (std::vector<float>{1, 3, 4}));

    s.direction = SliderDirection::RightToLeft;
    // The same point as the first press, now measured from the right end: 1 - 0.25 is 0.75, hence
    // 3 instead of 1.
    ui.PointerDown({200, 120});
    ui.PointerUp({200, 120});
    EXPECT_FLOAT_EQ(s.value(), 3.0f);

    // Not interactable: takes the press, keeps its value.
    s.interactable = false;
    // If the slider reacted, this press would set 0 and the move to 300 would set 2.
    ui.PointerDown({500, 120});
    ui.PointerMove({300, 120});
    ui.PointerUp({300, 120});
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
}

TEST(UiSlider, FillAndHandleFollowTheValue) {
    SliderRig rig;
    Slider& s = *rig.slider;
    GameObject& fill = rig.Box(rig.slider->gameObject(), "Fill", {});
    GameObject& handle = rig.Box(rig.slider->gameObject(), "Handle", {});
    s.fillRect = fill.GetComponent<RectTransform>();
    s.handleRect = handle.GetComponent<RectTransform>();
    s.SetValue(0.25f);
    // Anchors are fractions of the parent's rect. The fill stretches from the left edge to 0.25,
    // while both of the handle's x anchors sit at 0.25, so it moves without stretching.
    EXPECT_EQ(s.fillRect->anchorMin, Vec2(0, 0));
    EXPECT_EQ(s.fillRect->anchorMax, Vec2(0.25f, 1));
    EXPECT_EQ(s.handleRect->anchorMin, Vec2(0.25f, 0));
    EXPECT_EQ(s.handleRect->anchorMax, Vec2(0.25f, 1));
}

}  // namespace
}  // namespace uitest
