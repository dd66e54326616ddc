// The screen fader: a main fade's timing, its end event, a superseding fade, game time.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "game/frame/fading.h"
#include "game/frame/instance_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// The cover starts inactive, transparent and not blocking, so each of these states seen otherwise
// in a test was set by a fade.
const char* kFaderScene = R"({ "scene": "Fade", "objects": [
    { "name": "Cover", "active": false, "components": [ { "type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false } ] },
    { "name": "Fader", "components": [ { "type": "Fading", "Fader": { "ref": "Cover" } } ] },
    { "name": "Relay", "components": [ { "type": "InstanceManager" } ] } ] })";

// Runs one fader over one cover and notes the frame number of each end event, so a test can check
// both how often and when a fade ended.
class FadingTest : public testing::GameWorld {
protected:
    void SetUp() override {
        Load(kFaderScene);
        Frames(1);
        fader = Get<Fading>("Fader");
        cover = Get<engine::CanvasGroup>("Cover");
        fader->OnFadeEnd.AddListener([this] { ends.push_back(world.frameCount()); });
    }
    // Frames until the cover's alpha is `alpha`, at most `limit`; the count, or -1.
    int FramesUntilAlpha(float alpha, int limit) {
        // Exact comparison works because a fade must land on its target value and not just near
        // it. The -1 for a timeout lies outside the ranges the tests accept.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (cover->alpha == alpha) return i;
        }
        return -1;
    }
    Fading* fader = nullptr;
    engine::CanvasGroup* cover = nullptr;
    std::vector<int> ends;
};

TEST_F(FadingTest, FadeOutRevealsInItsTimeAndEndsOneFrameAfterTheCoverIsGone) {
    // The arguments are the mode, the speed in alpha per second and the wait in seconds. FadeOut
    // sets the cover opaque and blocking within the call.
    fader->DoFading(FadingMode::FadeOut, 2, 0);
    EXPECT_TRUE(Find("Cover")->activeSelf());
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_TRUE(cover->blocksRaycasts);
    const int n = FramesUntilAlpha(0, 60);
    EXPECT_NEAR(n, 30, 1);  // 0.5 s at speed 2
    // Reaching alpha 0 is not yet the end: input stays blocked and the event is held until the
    // next frame.
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(cover->blocksRaycasts);
    const int reached = world.frameCount();
    Frames(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], reached + 1);
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_TRUE(Find("Cover")->activeSelf());
}

TEST_F(FadingTest, ASecondFadeSupersedesTheFirstWhoseEndNeverFires) {
    // One second of wait plus one of fade would end this at 2.0 s. The second fade starts at 0.5 s
    // and is due at 2.5 s, so at 2.4 s alpha is near 0.9 and no event may have fired.
    fader->DoFading(FadingMode::FadeOut, 1, 1);
    Seconds(0.5);
    fader->DoFading(FadingMode::FadeIn, 1, 1);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
    Seconds(1.9);  // the first would have ended by now
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(cover->blocksRaycasts);
    EXPECT_GT(cover->alpha, 0.8f);
    Seconds(0.2);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_FALSE(cover->blocksRaycasts);
    // Time for a late event from the first fade to show up, if it were still running.
    Seconds(1);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(FadingTest, AtTimeScaleZeroTheWaitAndTheFadeStandStill) {
    world.time().SetTimeScale(0);
    fader->DoFading(FadingMode::FadeOut, 2, 0.5f);
    Seconds(3);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_TRUE(ends.empty());
    world.time().SetTimeScale(1);
    // 0.45 s is inside the 0.5 s wait. After 0.3 s more, 0.25 s of the half-second fade has run,
    // so the freeze catches it about midway; the last 0.6 s covers the remaining 0.25 s.
    Seconds(0.45);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);  // the wait is still running
    Seconds(0.3);
    EXPECT_LT(cover->alpha, 1.0f);
    world.time().SetTimeScale(0);
    const float frozen = cover->alpha;
    Seconds(2);
    EXPECT_FLOAT_EQ(cover->alpha, frozen);
    EXPECT_TRUE(ends.empty());
    world.time().SetTimeScale(1);
    Seconds(0.6);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(FadingTest, TheRelayHoldsTheCoverThenFadesItInOneSecond) {
    // The argument is the hold in seconds: opaque at 2.95 s, half gone at 3.5 s, ended by 4.05 s.
    Get<InstanceManager>("Relay")->fading(3);
    Seconds(2.95);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    Seconds(0.55);
    EXPECT_NEAR(cover->alpha, 0.5f, 0.05f);
    Seconds(0.55);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(FadingTest, TheSimpleRoutinesOnlyAnimateTheAlpha) {
    // Speed 4 takes a quarter second, about 15 frames. Unlike DoFading, this neither blocks
    // raycasts nor raises OnFadeEnd.
    fader->DoFadeIn(4);
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_NEAR(FramesUntilAlpha(1, 60), 15, 1);
    Frames(5);
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace game
