// Inverted look and the mouse wheel, fed directly and through scripted input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

// The same motion of (10, 20), scaled by 0.1, is fed twice: Mouse Y goes from 2 to -2 while Mouse
// X stays 1.
TEST(InputLook, InvertedLookTurnsEveryMouseYFeedOver) {
    TypeRegistry types;
    World world(types);
    Input& in = world.get<Input>();
    in.AddMouseMotion({10, 20});
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 1);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 2);
    in.SetInvertLookY(true);
    in.AddMouseMotion({10, 20});
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 1);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2);
}

TEST(InputWheel, ScrollIsSeenForOneFrameDirectOrScripted) {
    TypeRegistry types;
    World world(types);
    Input& in = world.get<Input>();
    in.AddMouseScroll({0, 1});
    // Scrolls fed between two frames add up: 1 + 2 = 3.
    in.AddMouseScroll({0, 2});
    world.Step(1.0f / 60);
    EXPECT_EQ(in.mouseScroll(), Vec2(0, 3));
    world.Step(1.0f / 60);
    EXPECT_EQ(in.mouseScroll(), Vec2(0, 0));

    const auto script = nlohmann::json::parse(R"({"scroll": [1, -1]})");
    // An empty string means success. The script is applied once, yet its scroll repeats in each
    // step until the release, whereas a direct scroll lasts one frame.
    ASSERT_EQ(ApplyScriptedInput(world, script), "");
    world.Step(1.0f / 60);
    EXPECT_EQ(in.mouseScroll(), Vec2(1, -1));
    world.Step(1.0f / 60);
    EXPECT_EQ(in.mouseScroll(), Vec2(1, -1));  // every held frame
    ReleaseScriptedInput(world, script);
    world.Step(1.0f / 60);
    EXPECT_EQ(in.mouseScroll(), Vec2(0, 0));
    // The error names the member, the shape it needs and what it found instead; the text is
    // compared in full.
    EXPECT_EQ(ApplyScriptedInput(world, nlohmann::json::parse(R"({"scroll": [1]})")),
              "scroll: expected [x, y] (two numbers), found [1]");
}

}  // namespace
}  // namespace engine
