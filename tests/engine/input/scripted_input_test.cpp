// Scripted input as the headless runner drives it: a script held for n frames, then released.
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {

using nlohmann::json;

// The bool parameter runs the same test in both ways of applying a script, so both must give
// identical readings.
class ScriptedInputTest : public ::testing::TestWithParam<bool> {
protected:
    TypeRegistry types;
    World world{types};
    Input& in = world.get<Input>();
};

// Param: whether the runner applies the script before every held frame or only before the first.
TEST_P(ScriptedInputTest, HeldForNFramesThenReleased) {
    const bool everyFrame = GetParam();
    // The whole step is passed on, with the input nested under "input" next to "frames"; other
    // tests here pass the input members bare.
    const json step = json::parse(R"({ "input": {
        "axes": { "Horizontal": 1, "Mouse X": 0.5 },
        "keys": ["W", "LeftShift"],
        "pointer": { "position": [40, 30], "down": true },
        "mouse": [10, 0],
        "touches": [ { "id": 0, "position": [900, 300], "delta": [5, -2] },
                     { "id": 1, "position": [100, 100] } ] },
      "frames": 3 })");
    const int frames = step["frames"];
    for (int f = 1; f <= frames; ++f) {
        // Applying the script again while it is held must not create new key presses, restart
        // touches or add their delta twice.
        if (f == 1 || everyFrame) {
            ASSERT_EQ(ApplyScriptedInput(world, step), "");
        }
        world.Step(1.0f / 60.0f);
        SCOPED_TRACE("frame " + std::to_string(f));
        const bool first = f == 1;
        EXPECT_TRUE(in.GetKey(Key::W));
        EXPECT_EQ(in.GetKeyDown(Key::W), first);
        EXPECT_EQ(in.GetKeyDown(Key::LeftShift), first);
        EXPECT_FALSE(in.GetKeyUp(Key::W));
        EXPECT_TRUE(in.GetMouseButton(0));
        EXPECT_EQ(in.GetMouseButtonDown(0), first);
        EXPECT_EQ(in.pointerPosition(), Vec2(40, 30));
        EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
        EXPECT_EQ(in.GetAxis("Mouse X"), 0.5f);  // the override wins over mouse motion
        // The override hides the motion only on the axis; the raw motion can still be read.
        EXPECT_EQ(in.mouseMotion(), Vec2(10, 0));
        ASSERT_EQ(in.touchCount(), 2);
        // Looks touches up by finger id, so the checks do not depend on their order in the list.
        const Touch& moving = *in.FindTouch(0);
        const Touch& still = *in.FindTouch(1);
        EXPECT_EQ(moving.phase, first ? TouchPhase::Began : TouchPhase::Moved);
        EXPECT_EQ(moving.deltaPosition, first ? Vec2(0, 0) : Vec2(5, -2));
        // The delta is added in every frame after the first: (900, 300), (905, 298), (910, 296).
        // Finger 1 has no delta and stays Stationary.
        EXPECT_EQ(moving.position, Vec2(900 + 5 * (f - 1), 300 - 2 * (f - 1)));
        EXPECT_EQ(still.phase, first ? TouchPhase::Began : TouchPhase::Stationary);
    }
    ReleaseScriptedInput(world, step);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(in.GetKey(Key::W));
    EXPECT_TRUE(in.GetKeyUp(Key::W));
    EXPECT_TRUE(in.GetKeyUp(Key::LeftShift));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(in.mouseMotion(), Vec2(0, 0));
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Ended);
    // The finger lifts where frame 3 left it; the release adds no further delta.
    EXPECT_EQ(in.FindTouch(0)->position, Vec2(910, 296));
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Ended);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(in.GetKeyUp(Key::W));
    EXPECT_EQ(in.touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ApplyOnceOrEveryFrame, ScriptedInputTest, ::testing::Bool());

// W is in both scripts and so sees neither edge, while LeftShift is missing from the second and is
// released. Finger 0 continues as one touch that moved by 910 - 900 = 10, instead of ending and
// beginning anew.
TEST(ScriptedInput, ReplacingAHeldScriptKeepsWhatBothHold) {
    TypeRegistry types;
    World world(types);
    Input& in = world.get<Input>();
    ASSERT_EQ(ApplyScriptedInput(world, json::parse(R"({"keys": ["W", "LeftShift"], "touches": [{"id": 0, "position": [900, 100]}]})")), "");
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(ApplyScriptedInput(world, json::parse(R"({"keys": ["W"], "touches": [{"id": 0, "position": [910, 100]}]})")), "");
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(in.GetKey(Key::W));
    EXPECT_FALSE(in.GetKeyDown(Key::W));
    EXPECT_FALSE(in.GetKeyUp(Key::W));
    EXPECT_TRUE(in.GetKeyUp(Key::LeftShift));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10, 0));
    // The script passed here is empty, yet W is released: the release goes by what is held, not by
    // its argument.
    ReleaseScriptedInput(world, json::object());
    ReleaseScriptedInput(world, json::object());  // nothing held any more: no effect
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(in.GetKeyUp(Key::W));
}

TEST(ScriptedInput, BadScriptsAreReportedAndHoldNothing) {
    struct Case {
        const char* script;
        // Only the beginning of the expected message; the rest may vary.
        const char* error;
    };
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"key": ["W"]})", "unknown member \"key\""},
        {R"({"keys": "W"})", "keys: expected an array"},
        {R"({"keys": ["W", "Shift"]})", "keys[1]: unknown key \"Shift\""},
        {R"({"keys": ["W", 3]})", "keys[1]: expected a key name"},
        {R"({"axes": {"Horizontal": "full"}})", "axes.Horizontal: expected a number"},
        {R"({"axes": [1]})", "axes: expected an object"},
        {R"({"pointer": {"down": true}})", "pointer: \"position\" is required"},
        {R"({"pointer": {"position": [1, 2], "down": 1}})", "pointer.down: expected true or false"},
        {R"({"pointer": {"position": [1]}})", "pointer.position: expected [x, y]"},
        {R"({"mouse": [1, "a"]})", "mouse: expected [x, y]"},
        {R"({"touches": [{"id": 0, "position": [1, 2]}, {"id": 0, "position": [3, 4]}]})", "touches[1].id: finger 0 is listed twice"},
        {R"({"touches": [{"id": -1, "position": [1, 2]}]})", "touches[0].id: expected a finger number"},
        {R"({"touches": [{"id": 0}]})", "touches[0]: \"position\" is required"},
        {R"({"touches": [{"id": 0, "position": [1, 2], "speed": 3}]})", "touches[0]: unknown member \"speed\""},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so input left by one bad script cannot hide in the next.
        TypeRegistry types;
        World world(types);
        Input& in = world.get<Input>();
        // Valid parts before the fault must not have been applied.
        const std::string err = ApplyScriptedInput(world, json::parse(c.script));
        // rfind with position 0 can match only at the start, which makes this a starts-with check.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.script << " gave: " << err;
        // Fed input shows only after a step; without it the checks below would pass even if
        // something had been applied.
        world.Step(1.0f / 60.0f);
        // Some rows name W, or a complete touch, ahead of the faulty entry, so the script has to
        // be checked in full before anything is fed.
        EXPECT_FALSE(in.GetKey(Key::W)) << c.script;
        EXPECT_EQ(in.touchCount(), 0) << c.script;
        EXPECT_FALSE(in.GetMouseButton(0)) << c.script;
    }
}

}  // namespace
}  // namespace engine
