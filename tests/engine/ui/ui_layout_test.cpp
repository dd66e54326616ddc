// Canvas scaling, rect layout, re-parenting with and without keeping the screen placement,
// native size.
#include <cmath>

#include "ui_test_support.h"

namespace uitest {
namespace {

// Compares within a small tolerance, since scaling and re-parenting go through float arithmetic. x
// and y are the rect's bottom-left corner, with y growing upwards.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(UiTest, CanvasScaleFactorBlendsWidthAndHeight) {
    // The factor blends the width ratio to 1920 and the height ratio to 1080 as powers, not as a
    // plain average: a 3840x1080 screen at match 0.5 gives sqrt(2 × 1) = 1.414, where an average
    // would give 1.5. Match 0 takes the width ratio alone, match 1 the height ratio.
    struct Case { Vec2 screen; float match; float expected; };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{3840, 1080}, 0.5f, std::sqrt(2.0f)},  // wide screen: between width (2) and height (1)
        {{3840, 1080}, 0.0f, 2.0f},
        {{3840, 1080}, 1.0f, 1.0f},
        {{1080, 1920}, 0.5f, 1.0f},  // portrait: ratios 0.5625 and 1.78 balance out
    };
    GameObject& go = MakeCanvas();
    Canvas* canvas = go.GetComponent<Canvas>();
    for (const Case& c : cases) {
        ui().SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        // Read straight after the changes with no frame in between, so the factor must already
        // reflect the new screen size and match value.
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas's own rect is in screen pixels and fills the screen whatever the factor is.
        ExpectRect(go.GetComponent<RectTransform>()->screenRect(), 0, 0, c.screen.x, c.screen.y);
    }
}

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotAndOffsets) {
    // Size is the span between the anchors plus sizeDelta. The pivot point lies at the same
    // fraction of the anchor span, moved by the position. For the stretched row the width is 1920
    // - 20 = 1900 around x = 960, so the left edge is at 10; for the top-right row x is 1920 - 5 -
    // 50 = 1865.
    struct Case { const char* name; Vec2 aMin, aMax, pivot, pos, size; Rect expected; };
    const Case cases[] = {
        {"centred default", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {910, 490, 100, 100}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {1865, 1025, 50, 50}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 1000, 1920, 80}},
    };
    GameObject& canvas = MakeCanvas();
    for (const Case& c : cases) {
        // The rect passed to Box doesn't matter, as the five layout values are overwritten right
        // after.
        GameObject& go = Box(canvas, c.name, {});
        auto* rt = go.GetComponent<RectTransform>();
        rt->anchorMin = c.aMin;
        rt->anchorMax = c.aMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        SCOPED_TRACE(c.name);
        ExpectRect(rt->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UiTest, NestedRectsScaleWithCanvasAndTransformScale) {
    ui().SetScreenSize({960, 540});  // scale factor 0.5
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Box(canvas, "Panel", {100, 100, 400, 200});
    GameObject& child = Box(panel, "Child", {0, 0, 100, 50});
    auto* rt = child.GetComponent<RectTransform>();
    // Centres the child in its panel, so its place depends on the panel's size as well as its
    // corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    ExpectRect(panel.GetComponent<RectTransform>()->screenRect(), 50, 50, 200, 100);
    // The panel's centre is at (150, 100) on screen and the child measures 50 by 25 there, which
    // puts its corner at (125, 87.5).
    ExpectRect(rt->screenRect(), 125, 87.5f, 50, 25);
    // The panel's Transform scale works about its pivot (bottom-left) and reaches its children.
    panel.transform().SetLocalScale({2, 2, 1});
    ExpectRect(panel.GetComponent<RectTransform>()->screenRect(), 50, 50, 400, 200);
    // The doubled panel has its centre at (250, 150), and the child, doubled too, starts half its
    // 100 by 50 size before that.
    ExpectRect(rt->screenRect(), 200, 125, 100, 50);
}

// Sets up a widget whose sizeDelta and position mean something different under each parent, so
// moving it shows whether the screen rect or the local values were kept.
class ReparentTest : public UiTest {
protected:
    ReparentTest()
        : canvas(MakeCanvas()),
          group(Box(canvas, "Group", {100, 50, 400, 300})),
          other(Box(canvas, "Other", {1000, 600, 200, 100})),
          widget(Box(group, "Widget", {})) {
        rt = widget.GetComponent<RectTransform>();
        rt->anchorMin = {0.5f, 0.5f};
        rt->anchorMax = {1, 1};  // stretched over the upper-right quarter, so sizeDelta depends on the parent
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {10, 20};
        rt->sizeDelta = {-40, -30};
    }
    // Members are initialised in the order declared here, and the widget's box is made inside
    // group, which is made inside canvas, so this order has to stay.
    GameObject& canvas;
    GameObject& group;
    GameObject& other;
    GameObject& widget;
    RectTransform* rt = nullptr;
};

TEST_F(ReparentTest, KeepingScreenPlacementRecomputesOffsets) {
    const Rect before = rt->screenRect();
    // The anchors span 200 by 150 of the group from (300, 200). Less 40 and 30 that leaves 160 by
    // 120, centred on (400, 275) + (10, 20), so the corner is at (330, 235).
    ExpectRect(before, 330, 235, 160, 120);
    struct Case { const char* name; GameObject* parent; Vec3 parentScale; };
    // The rows run in sequence on the same widget. The last one must return it to the unscaled
    // group, because the checks after the loop compare with the starting values.
    const Case cases[] = {
        {"into another container", &other, {1, 1, 1}},
        {"into the canvas itself", &canvas, {1, 1, 1}},
        {"into a scaled container", &other, {0.5f, 2, 1}},
        {"back into the group", &group, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new parent is scaled before the widget moves in. No row scales the widget's current
        // parent, which would shift the widget before SetParent is tested.
        c.parent->transform().SetLocalScale(c.parentScale);
        rt->SetParent(c.parent->GetComponent<RectTransform>(), true);
        EXPECT_EQ(widget.parent(), c.parent);
        // In the first move, for example, the anchors span only 100 by 50 of the other box, so
        // sizeDelta has to become (60, 70) to keep 160 by 120.
        ExpectRect(rt->screenRect(), before.x, before.y, before.width, before.height);
        EXPECT_EQ(rt->anchorMin, Vec2(0.5f, 0.5f));
        EXPECT_EQ(rt->anchorMax, Vec2(1, 1));
    }
    // Back where it started, its own values are the original ones again.
    EXPECT_NEAR(rt->anchoredPosition.x, 10, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 20, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta.x, -40, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta.y, -30, 1e-3f);
}

// The anchors now span 100 by 50 from (1100, 650). The unchanged sizeDelta leaves 60 by 20,
// centred on (1160, 695), which gives the corner (1130, 685).
TEST_F(ReparentTest, NotKeepingPlacementKeepsLocalValues) {
    rt->SetParent(&other.transform(), false);
    EXPECT_EQ(widget.parent(), &other);
    EXPECT_EQ(rt->anchoredPosition, Vec2(10, 20));
    EXPECT_EQ(rt->sizeDelta, Vec2(-40, -30));
    // Same values against the other container: its upper-right quarter, shrunk and offset.
    ExpectRect(rt->screenRect(), 1130, 685, 60, 20);
}

TEST_F(UiTest, SetNativeSizeUsesTheRegisteredSpriteSize) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = Box(canvas, "Crosshair", {0, 0, 500, 500});
    auto* rt = go.GetComponent<RectTransform>();
    rt->anchorMax = {1, 1};  // stretched: native size must still come out exact
    auto* img = go.AddComponent<Image>();
    ui().RegisterSprite("dot", {24, 16});

    img->sprite = "dot";
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, Vec2(24, 16));
    // While the anchors are apart, sizeDelta is only a difference from the parent's span. Bringing
    // anchorMax down to anchorMin makes it the size itself, 24 by 16.
    EXPECT_EQ(rt->anchorMax, rt->anchorMin);
    ExpectRect(rt->screenRect(), 0, 0, 24, 16);

    // An unknown sprite leaves the size alone and is warned about once.
    img->sprite = "missing";
    img->SetNativeSize();
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, Vec2(24, 16));
    int warnings = 0;
    // Adds one for each log entry that names the sprite in quotes; the two calls above must leave
    // a single entry.
    for (const auto& e : world->log().entries()) warnings += e.text.find("\"missing\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(UiTest, SpriteSizesComeFromSceneSections) {
    auto result = world->scenes().LoadSceneFromText(R"({
        "scene": "Hud", "sprites": {"detected": [48, 40]},
        "objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
          "children": [{"name": "Cross", "components": [
            {"type": "RectTransform", "sizeDelta": [1, 1]}, {"type": "Image", "sprite": "detected"}]}]}]})",
                                                    "hud.json");
    ASSERT_TRUE(result) << (result.errors.empty() ? "" : result.errors[0]);
    GameObject* cross = world->FindPath("Canvas/Cross");
    ASSERT_TRUE(cross);
    cross->GetComponent<Image>()->SetNativeSize();
    // The scene gives the image a size of 1 by 1, so 48 by 40 can only have come from the scene's
    // sprites section.
    EXPECT_EQ(cross->GetComponent<RectTransform>()->sizeDelta, Vec2(48, 40));

    // A sprite size needs two numbers. With one, loading fails, and the error must name both the
    // scene file and the path of the entry.
    auto bad = world->scenes().LoadSceneFromText(R"({"scene": "Bad", "sprites": {"x": [1]}, "objects": []})",
                                                 "bad.json", LoadMode::Additive);
    ASSERT_FALSE(bad);
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_NE(bad.errors[0].find("bad.json"), std::string::npos) << bad.errors[0];
    EXPECT_NE(bad.errors[0].find("/sprites/x"), std::string::npos) << bad.errors[0];
}

}  // namespace
}  // namespace uitest
