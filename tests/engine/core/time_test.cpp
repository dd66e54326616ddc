// Game and real clocks, the time scale and the fixed-step accumulator.
#include "core_test_support.h"

namespace coretest {
namespace {

// Checks how frame lengths turn into game time, real time and fixed steps. FixedCounter notes the
// game clock at each fixed step, and the parameterised test runs it over several frame lengths and
// time scales. The other tests step the world and read its clocks or its trace lines.
class FixedCounter : public Behaviour {
public:
    int steps = 0;
    std::vector<double> times;
    void FixedUpdate() override {
        ++steps;
        times.push_back(world().time().time());
    }
};

// steps is the whole number of 0.02 s steps in frame * scale * frames. Half speed over 12 frames
// of 1/60 s is 0.1 s, so 5 steps; two frames of 0.05 s also give 5, as 2 and then 3, with 0.01 s
// carried over.
struct FixedCase {
    float frame;
    float scale;
    int frames;
    int steps;
};

class FixedSteps : public CoreTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, FollowTheAccumulatedGameTime) {
    const FixedCase c = GetParam();
    // Has to come before Load, which looks the component up by this name.
    types.add<FixedCounter>("FixedCounter");
    Load(R"({"objects": [{"name": "F", "components": [{"type": "FixedCounter"}]}]})");
    world.time().SetTimeScale(c.scale);
    world.Run(c.frames, c.frame);
    auto& f = Comp<FixedCounter>("F");
    EXPECT_EQ(f.steps, c.steps);
    EXPECT_EQ(world.fixedStepCount(), std::uint64_t(c.steps));
    // Inside a step the game clock reads the fixed clock: 0.02, 0.04, ...
    for (size_t i = 0; i < f.times.size(); ++i) EXPECT_NEAR(f.times[i], 0.02 * double(i + 1), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Core, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60, 1, 6, 5},    // 0.1 s of 60 Hz frames
                                           FixedCase{1.0f / 60, 1, 60, 50},  // no drift over a second
                                           FixedCase{0.02f, 1, 10, 10},
                                           FixedCase{0.05f, 1, 2, 5},        // several per frame
                                           FixedCase{1.0f / 60, 0.5f, 12, 5},
                                           FixedCase{1.0f / 60, 0, 60, 0}));

TEST_F(CoreTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    world.Run(6);
    const double t = world.time().time();
    EXPECT_NEAR(t, 0.1, 1e-6);
    world.time().SetTimeScale(0);
    world.Run(30);
    // Exact equality, because a frozen clock must not move at all.
    EXPECT_EQ(world.time().time(), t);
    EXPECT_EQ(world.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 1.0f / 60);
    // 6 running frames plus 30 paused ones: real time and the frame count include both.
    EXPECT_NEAR(world.time().realtimeSinceStartup(), 36.0 / 60, 1e-5);
    EXPECT_NEAR(world.time().unscaledTime(), 36.0 / 60, 1e-5);
    EXPECT_EQ(world.frameCount(), 36);
}

TEST_F(CoreTest, DeltaTimeIsRealFrameTimeTimesScale) {
    struct Case { float scale, expectScale; };
    // A negative scale is clamped to 0, so game time cannot run backwards.
    for (Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{2, 2}, Case{0, 0}, Case{-1, 0}}) {
        world.time().SetTimeScale(c.scale);
        EXPECT_EQ(world.time().timeScale(), c.expectScale);
        // The clock carries on from case to case, so only the difference over this Step is
        // compared.
        const double before = world.time().time();
        world.Step(0.1f);
        EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.1f * c.expectScale) << c.scale;
        EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.1f);
        EXPECT_NEAR(world.time().time() - before, 0.1 * c.expectScale, 1e-6);
    }
}

TEST_F(CoreTest, TimeScaleIsTracedOnChangeOnly) {
    world.time().SetTimeScale(0);  // not traced: the category is off
    world.log().EnableTrace("time");
    // The scale is already 0, so this is no change and leaves no line.
    world.time().SetTimeScale(0);
    world.time().SetTimeScale(1);
    world.time().SetTimeScale(1);
    world.time().SetTimeScale(0.5f);
    std::vector<std::string> lines;
    // For a trace entry the level field holds the category, here "time".
    for (const auto& e : world.log().entries()) lines.push_back(e.level + " " + e.text);
    EXPECT_THAT(lines, ::testing::ElementsAre("time timeScale 1", "time timeScale 0.5"));
}

}  // namespace
}  // namespace coretest
