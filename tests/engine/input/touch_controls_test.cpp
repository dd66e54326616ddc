// The touch-controls kit: a joystick zone and a look zone, each owned by its own finger.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_types.h"
#include "engine/input/touch_joystick.h"
#include "engine/input/touch_look_area.h"

namespace engine {
namespace {

class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() {
        registerInputTypes(types);
        GameObject& hud = world.CreateObject("Controls");
        stick = hud.AddComponent<TouchJoystick>();
        look = hud.AddComponent<TouchLookArea>();
    }
    void Frame() { world.Step(1.0f / 60.0f); }
    float Axis(const char* name) const { return in.GetAxis(name); }

    TypeRegistry types;
    World world{types};
    Input& in = world.get<Input>();
    TouchJoystick* stick = nullptr;
    TouchLookArea* look = nullptr;
};

TEST_F(TouchControlsTest, TwoFingersEachOwnTheirZone) {
    stick->deadZone = 0;
    in.BeginTouch(0, {200, 300});  // left half: the joystick
    in.BeginTouch(1, {900, 300});  // right half: the look area
    Frame();
    EXPECT_EQ(stick->fingerId(), 0);
    EXPECT_EQ(look->fingerId(), 1);
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Axis("Mouse X"), 0.0f);

    in.MoveTouch(0, {250, 300});
    in.MoveTouch(1, {920, 290});
    Frame();
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 2.0f);   // 20 px × 0.1
    EXPECT_FLOAT_EQ(Axis("Mouse Y"), -1.0f);  // -10 px × 0.1

    // The stick's finger wanders into the look half: it stays the stick's; a third finger
    // landing on the held stick is nobody's.
    in.MoveTouch(0, {700, 300});
    in.BeginTouch(2, {100, 100});
    Frame();
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
    EXPECT_EQ(Axis("Mouse X"), 0.0f);  // finger 1 held still
    EXPECT_EQ(stick->fingerId(), 0);
    EXPECT_EQ(look->fingerId(), 1);

    // Lifting the stick's finger frees it; finger 2 began earlier, so it does not take over.
    in.EndTouch(0, {700, 300});
    Frame();
    EXPECT_EQ(stick->fingerId(), -1);
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    in.BeginTouch(4, {300, 400});
    Frame();
    EXPECT_EQ(stick->fingerId(), 4);
    in.MoveTouch(4, {300, 350});  // its own origin: 50 px down
    Frame();
    EXPECT_FLOAT_EQ(Axis("Vertical"), -0.5f);
}

TEST_F(TouchControlsTest, JoystickDeflectionAndDeadZone) {
    stick->radius = 100;
    stick->deadZone = 0.2f;
    struct Case {
        Vec2 offset;
        Vec2 expected;
    };
    const Case cases[] = {
        {{0, 10}, {0, 0}},        // inside the dead zone
        {{0, 20}, {0, 0}},        // on its edge
        {{0, 60}, {0, 0.5f}},     // (0.6 - 0.2) / 0.8
        {{0, 100}, {0, 1}},       // at the rim
        {{0, 300}, {0, 1}},       // past it: clamped
        {{-60, 0}, {-0.5f, 0}},
        {{30, 40}, {0.225f, 0.3f}},  // length 0.5 → 0.375 along (0.6, 0.8)
        {{-300, -400}, {-0.6f, -0.8f}},
    };
    int finger = 10;
    for (const Case& c : cases) {
        const Vec2 start{300, 300};
        in.BeginTouch(finger, start);
        Frame();
        in.MoveTouch(finger, start + c.offset);
        Frame();
        EXPECT_NEAR(Axis("Horizontal"), c.expected.x, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(Axis("Vertical"), c.expected.y, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->value().y, c.expected.y, 1e-5f);
        in.EndTouch(finger, start + c.offset);
        Frame();
        EXPECT_EQ(Axis("Horizontal"), 0.0f);
        EXPECT_EQ(stick->value(), Vec2(0, 0));
        ++finger;
    }
}

TEST_F(TouchControlsTest, LookAreaGivesPerFrameAmountsScaledBySensitivity) {
    look->sensitivity = 0.25f;
    in.BeginTouch(0, {1000, 400});
    Frame();
    in.MoveTouch(0, {1008, 404});
    Frame();
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Axis("Mouse Y"), 1.0f);
    Frame();  // held still: no look, not the last amount again
    EXPECT_EQ(Axis("Mouse X"), 0.0f);
    EXPECT_EQ(look->value(), Vec2(0, 0));
    in.MoveTouch(0, {1004, 404});
    Frame();
    EXPECT_FLOAT_EQ(Axis("Mouse X"), -1.0f);
    in.EndTouch(0, {1000, 404});  // the last stretch before lifting still counts
    Frame();
    EXPECT_FLOAT_EQ(Axis("Mouse X"), -1.0f);
    Frame();
    EXPECT_EQ(Axis("Mouse X"), 0.0f);
    EXPECT_EQ(look->fingerId(), -1);
}

TEST_F(TouchControlsTest, ZonesFollowScreenSizeAndBlockedSpotsAreLeftAlone) {
    in.SetScreenSize({800, 600});
    in.SetTouchBlocker([](Vec2 p) { return p.x > 700 && p.y > 500; });  // an on-screen button
    in.BeginTouch(0, {750, 550});
    in.BeginTouch(1, {399, 10});  // left of the 800 px screen's middle
    Frame();
    EXPECT_EQ(look->fingerId(), -1);
    EXPECT_EQ(stick->fingerId(), 1);
    in.MoveTouch(0, {700, 550});
    Frame();
    EXPECT_EQ(Axis("Mouse X"), 0.0f);
    in.BeginTouch(2, {400, 10});  // the middle belongs to the right half
    Frame();
    EXPECT_EQ(look->fingerId(), 2);
}

TEST_F(TouchControlsTest, DisablingAControlDropsItsFinger) {
    in.BeginTouch(0, {200, 200});
    Frame();
    in.MoveTouch(0, {200, 300});
    Frame();
    EXPECT_GT(Axis("Vertical"), 0.9f);
    stick->SetEnabled(false);
    Frame();
    EXPECT_EQ(stick->fingerId(), -1);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_FALSE(in.IsTouchClaimed(0));
    // Enabled again, it waits for a finger that begins in its zone.
    stick->SetEnabled(true);
    in.MoveTouch(0, {200, 320});
    Frame();
    EXPECT_EQ(stick->fingerId(), -1);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
}

TEST(TouchControlsScene, FieldsLoadFromSceneDataAndBadValuesAreReported) {
    TypeRegistry types;
    registerInputTypes(types);
    World world(types);
    auto ok = world.scenes().LoadSceneFromText(R"({ "scene": "Hud", "objects": [
        { "name": "Controls", "components": [
          { "type": "TouchJoystick", "radius": 80, "deadZone": 0.05, "min": [0, 0], "max": [0.4, 0.6] },
          { "type": "TouchLookArea", "sensitivity": 0.2 } ] } ] })", "hud.json");
    ASSERT_TRUE(ok) << (ok.errors.empty() ? "" : ok.errors[0]);
    auto* stick = world.FindObjectOfType<TouchJoystick>();
    auto* look = world.FindObjectOfType<TouchLookArea>();
    ASSERT_TRUE(stick && look);
    EXPECT_EQ(stick->radius, 80.0f);
    EXPECT_EQ(stick->max, Vec2(0.4f, 0.6f));
    EXPECT_EQ(look->sensitivity, 0.2f);
    EXPECT_EQ(look->min, Vec2(0.5f, 0.0f));  // the kit's default right half

    auto bad = world.scenes().LoadSceneFromText(R"({ "scene": "Bad", "objects": [
        { "name": "Controls", "components": [ { "type": "TouchJoystick", "radius": "big" } ] } ] })",
                                                "bad.json");
    ASSERT_FALSE(bad);
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_NE(bad.errors[0].find("radius"), std::string::npos) << bad.errors[0];
}

}  // namespace
}  // namespace engine
