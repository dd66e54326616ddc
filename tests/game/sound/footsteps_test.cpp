// Footsteps: the step timer's interval and its reset when the walk stops or leaves the ground,
// the channel of its own, and the clip drawn from the list.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/sound_light/player_foot_steps.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

class FootStepsTest : public testing::GameWorld {
protected:
    void Open(float height = 0, const std::string& clips = R"(["StepA", "StepB"])") {
        auto& audio = world.get<engine::Audio>();
        for (const char* name : {"StepA", "StepB"}) audio.RegisterClip(engine::AudioClips::Generate(name, 0.2));
        world.log().EnableTrace("sound");
        Load(R"({ "scene": "S", "objects": [
          { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
          { "name": "Player", "tag": "Player", "transform": { "position": [0, )" +
             std::to_string(height + 1.0f) + R"(, 0] },
            "components": [ { "type": "CharacterController", "height": 2, "radius": 0.3 }, { "type": "FirstPersonController" },
                            { "type": "AudioSource" }, { "type": "PlayerFootSteps", "footstepSounds": )" +
             clips + R"( } ] } ] })");
        Frames(60);  // settled on the floor
    }
    void Walk(bool on) {
        if (on)
            world.get<engine::Input>().SetAxisOverride(engine::axis::kVertical, 1);
        else
            world.get<engine::Input>().ClearAxisOverride(engine::axis::kVertical);
    }
    // Runs `frames` frames and returns the frames (counted from 1) in which a footstep played.
    std::vector<int> StepFrames(int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            const size_t before = Steps();
            Frames(1);
            if (Steps() > before) out.push_back(f);
        }
        return out;
    }
    size_t Steps() {
        size_t n = 0;
        for (const auto& e : world.log().entries())
            n += e.level == std::string("sound") && e.text.find(" on Player") != std::string::npos;
        return n;
    }
};

TEST_F(FootStepsTest, TwoStepsInTwoSecondsOfWalkingEachAfterAFullInterval) {
    Open();
    Walk(true);
    const std::vector<int> steps = StepFrames(120);
    ASSERT_EQ(steps.size(), 2u);
    // 0.8 s of frame time is 48 frames; the overshoot is dropped at each reset.
    EXPECT_NEAR(steps[0], 48, 2);
    EXPECT_NEAR(steps[1] - steps[0], 48, 1);
}

TEST_F(FootStepsTest, StoppingClearsTheTimerSoTheNextStepComesAFullIntervalLater) {
    Open();
    Walk(true);
    EXPECT_TRUE(StepFrames(42).empty());  // 0.7 s
    Walk(false);
    EXPECT_TRUE(StepFrames(20).empty());
    Walk(true);
    const std::vector<int> steps = StepFrames(60);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0], 48, 2);
}

TEST_F(FootStepsTest, NoStepsWhileFalling) {
    Open(100);  // a fall of 100 m takes about 4.5 s: no step in the air, walk input held or not
    Walk(true);
    EXPECT_TRUE(StepFrames(140).empty());
}

TEST_F(FootStepsTest, AnEmptyClipListStaysSilentWhileTheTimerRuns) {
    Open(0, "[]");
    Walk(true);
    EXPECT_TRUE(StepFrames(120).empty());
    Find("Player")->GetComponent<PlayerFootSteps>()->footstepSounds = {"StepB"};
    const std::vector<int> steps = StepFrames(60);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(Logged("StepB on Player"));
}

}  // namespace
}  // namespace game
