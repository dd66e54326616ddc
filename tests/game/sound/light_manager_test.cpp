// The light manager: switching all, the first few or listed lights, the ambient, and the blink
// on game time with the shared flag that ends every blink; the lamp glow of LightEmission.
#include <string>

#include "audio_scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"
#include "game/sound_light/light_emission.h"
#include "game/sound_light/light_manager.h"

namespace game {
namespace {

using testing::AudioTest;

// `n` lights L0..L(n-1), all on, listed in order.
std::string Lights(int n) {
    std::string objects, refs;
    for (int i = 0; i < n; ++i) {
        const std::string name = "L" + std::to_string(i);
        // Each object brings its own leading comma, because the text is appended behind the
        // AudioManager object in the scene's list.
        objects += ",\n    { \"name\": \"" + name + "\", \"components\": [ { \"type\": \"Light\" } ] }";
        // The separator is wrapped in a std::string because two plain literals cannot be joined
        // with +.
        refs += std::string(i ? ", " : "") + "{ \"ref\": \"" + name + "\" }";
    }
    return objects + ",\n    { \"name\": \"Lights\", \"components\": [ { \"type\": \"LightManager\", \"Lights\": [ " +
           refs + " ] } ] }";
}

// Builds on the audio fixture because a blink plays its sound through the audio manager's Light
// channel, which the tests check together with the lights.
class LightTest : public AudioTest {
protected:
    LightManager* Open(int n) {
        // The tests count "sound" entries to learn whether a blink was heard, so the trace is
        // switched on before any blink starts.
        world.log().EnableTrace("sound");
        Setup(testing::UsualRows(), Lights(n));
        return Get<LightManager>("Lights");
    }
    bool On(int i) { return Find("L" + std::to_string(i))->activeSelf(); }
    int Count(const std::string& level, const std::string& text) {
        int c = 0;
        for (const auto& e : world.log().entries())
            if (e.level == level && e.text.find(text) != std::string::npos) ++c;
        return c;
    }
    engine::Render& render() { return world.get<engine::Render>(); }
};

TEST_F(LightTest, BlinkFlipsOnGameTimeThenLeavesTheLightOnAndClearsTheFlag) {
    LightManager* lm = Open(6);
    // Light 3 flips every 0.1 s for 50 s, both measured in game time. The rest of the test uses up
    // those 50 s in parts: 1 s at half speed, none while paused, then 48.8 s and 0.4 s.
    lm->LightBlinking(3, 0.1f, 50);
    EXPECT_FALSE(On(3));  // activated, then the first check flips it off, in the call
    EXPECT_EQ(Count("sound", "LightBlink on AudioManager/Light"), 1);

    // Half speed: a flip every 0.2 s of real time, i.e. every 0.1 s of game time.
    world.time().SetTimeScale(0.5f);
    int flips = 0;
    bool was = On(3);
    for (int f = 0; f < 120; ++f) {  // 2 s real, 1 s game
        Frames(1);
        if (On(3) != was) ++flips, was = On(3);
    }
    // 1 s of game time at 0.1 s per flip gives ten flips; the last falls on the edge of the window
    // and may land just outside it, so nine also passes.
    EXPECT_GE(flips, 9);
    EXPECT_LE(flips, 10);

    // Paused: frozen in its state.
    world.time().SetTimeScale(0);
    const bool frozen = On(3);
    Seconds(3);
    EXPECT_EQ(On(3), frozen);
    EXPECT_TRUE(lm->BlinkOff);

    // 1 s of game time has passed: still blinking just before the 50th second, then done.
    world.time().SetTimeScale(1);
    // 1 + 48.8 = 49.8 s, just short of the 50 s; the 0.4 s that follow bring it to 50.2 s.
    Seconds(48.8);
    EXPECT_TRUE(lm->BlinkOff);
    Seconds(0.4);
    EXPECT_TRUE(On(3));
    EXPECT_FALSE(lm->BlinkOff);
    // Ended by its time: the ambient is not touched.
    EXPECT_FLOAT_EQ(render().ambientIntensity(), engine::Render::kDefaultAmbientIntensity);
}

TEST_F(LightTest, BlinkOfNoDurationEndsAtOnceWithTheLightOnAndNoSound) {
    for (float duration : {0.0f, -1.0f}) {
        LightManager* lm = Open(6);
        // Switched off first, so that finding it on shows that the call itself lit it.
        Find("L2")->SetActive(false);
        lm->LightBlinking(2, 0.1f, duration);
        EXPECT_TRUE(On(2)) << duration;
        EXPECT_FALSE(lm->BlinkOff) << duration;
        // Half a second covers five intervals of 0.1 s, so a run left behind would have flipped
        // the light by now.
        Frames(30);
        EXPECT_TRUE(On(2)) << duration;
        EXPECT_EQ(Count("sound", "LightBlink on"), 0) << duration;
    }
}

TEST_F(LightTest, ClearingTheFlagEndsEveryBlinkWithTheLightOnTheLitAmbientAndTheChannelStopped) {
    LightManager* lm = Open(6);
    lm->intensityMultiplier = 12;  // clamped when the blink ends
    // Both blinks share one flag and one sound channel, so a single CanBlink(false) has to end
    // them together.
    lm->LightBlinking(1, 0.1f, 50);
    lm->LightBlinking(4, 0.1f, 50);
    // Three frames are 0.05 s, less than the 0.1 s interval, so both runs are still waiting for
    // their next check when the flag is cleared.
    Frames(3);
    EXPECT_TRUE(Playing("Light"));
    lm->CanBlink(false);
    // A blink notices the cleared flag at its next check and not at once. Ten frames in all are
    // about 0.17 s, which is past the check at 0.1 s.
    Frames(7);  // each run's next check
    EXPECT_TRUE(On(1));
    EXPECT_TRUE(On(4));
    EXPECT_FALSE(Playing("Light"));
    // The upper limit is applied as the blink ends: the 12 set above becomes 8, and the ambient
    // takes that limited value.
    EXPECT_FLOAT_EQ(lm->intensityMultiplier, 8);
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 8);
    EXPECT_EQ(render().ambientColor(), lm->ambientColorWhite);
    Frames(30);
    EXPECT_TRUE(On(1));
}

TEST_F(LightTest, ABadBlinkIndexIsAnErrorButStillSetsTheFlag) {
    LightManager* lm = Open(6);
    // Valid indices are 0 to 5, so these are the nearest values outside on either side.
    for (int index : {-1, 6}) {
        // Cleared in each round, so that the second index has to set the flag by itself.
        lm->BlinkOff = false;
        lm->LightBlinking(index, 0.1f, 5);
        EXPECT_TRUE(lm->BlinkOff);
    }
    EXPECT_EQ(Count("error", "Invalid light index."), 2);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(On(i));
}

TEST_F(LightTest, ActiveLightsSwitchesTheFirstFewAndListedOnesAndWarnsOfBadIndices) {
    LightManager* lm = Open(6);
    lm->HandleLights(false);
    // A count of 0 lights nothing by position. Of the listed indices, 2 is switched on and 9 is
    // skipped with a warning, and the summary is logged last.
    lm->ActiveLights(0, {2, 9});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(On(i), i == 2) << i;
    // Guards the size() - 2 below, which is unsigned and would wrap round on a shorter log.
    ASSERT_GE(world.log().entries().size(), 2u);
    const auto& entries = world.log().entries();
    EXPECT_EQ(entries[entries.size() - 2].level, "warning");
    EXPECT_EQ(entries[entries.size() - 2].text, "Index 9 is out of bounds.");
    EXPECT_EQ(entries.back().text, "Activated first 0 lights and specific indices if provided.");
    EXPECT_EQ(Count("warning", "out of bounds"), 1);

    lm->ActiveLights(4);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(On(i), i <= 3) << i;  // light 2 stays on; nothing goes off
    EXPECT_TRUE(world.log().Contains("Activated first 4 lights and specific indices if provided."));
    // A count beyond the list is no error: it stops at the six lights there are.
    lm->ActiveLights(99);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(On(i));
    // HandleLights(false) set the ambient to 0 at the start, and ActiveLights switches lights
    // without raising it again.
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0);  // the ambient is left dark
}

TEST_F(LightTest, AmbientFollowsHandleLightsSetlightAndAdjustIntensity) {
    LightManager* lm = Open(3);
    lm->HandleLights(true);
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0.2f);
    EXPECT_EQ(render().ambientColor(), lm->ambientColorWhite);

    lm->HandleLights(false);
    // HandleLights(false) also zeroed the multiplier, so Setlight brings back the colour but no
    // brightness.
    lm->Setlight(true);  // lights stay off; white ambient at the zeroed multiplier
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(On(i));
    EXPECT_EQ(render().ambientColor(), lm->ambientColorWhite);
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0);

    // Pairs of the value given and the value kept: the multiplier is held between 0 and 8, so 12
    // becomes 8, -1 becomes 0 and 3.5 passes unchanged.
    const std::pair<float, float> cases[] = {{12, 8}, {-1, 0}, {3.5f, 3.5f}};
    for (auto [given, kept] : cases) {
        lm->AdjustIntensity(given);
        EXPECT_FLOAT_EQ(lm->intensityMultiplier, kept) << given;
        EXPECT_FLOAT_EQ(render().ambientIntensity(), kept) << given;
    }
    lm->Setlight(false);
    EXPECT_EQ(render().ambientColor(), lm->ambientColorBlack);
    lm->SetAmbientColor({0.5f, 0, 0, 1});
    EXPECT_EQ(render().ambientColor(), (engine::Color{0.5f, 0, 0, 1}));
    // SetAmbientColor changes what is rendered but not the stored black, so a later
    // Setlight(false) still has its own colour to use.
    EXPECT_EQ(lm->ambientColorBlack, (engine::Color{0, 0, 0, 1}));
}

TEST_F(LightTest, EmissionGlowsWhileTheLampIsActiveOnItsOwnMaterialOnly) {
    world.log().EnableTrace("sound");
    // Both objects name the same Glass material, which is what would let the glow spread from Lamp
    // to Other if the lamp changed the shared one.
    Setup(testing::UsualRows(), R"(,
    { "name": "Lamp", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "materials": ["Glass"] },
                                      { "type": "LightEmission", "targetRenderer": { "ref": "Lamp" } } ] },
    { "name": "Other", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "materials": ["Glass"] } ] })");
    auto* lamp = Get<LightEmission>("Lamp");
    ASSERT_TRUE(lamp->material());
    EXPECT_TRUE(lamp->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(Get<engine::MeshRenderer>("Other")->sharedMaterial()->IsKeywordEnabled("_EMISSION"));
    Find("Lamp")->SetActive(false);
    EXPECT_FALSE(lamp->material()->IsKeywordEnabled("_EMISSION"));
    Find("Lamp")->SetActive(true);
    EXPECT_TRUE(lamp->material()->IsKeywordEnabled("_EMISSION"));
    // The emission must work on the very instance the renderer draws with; a keyword set on
    // another copy would not show on the lamp.
    EXPECT_EQ(lamp->material(), Get<engine::MeshRenderer>("Lamp")->material());
}

}  // namespace
}  // namespace game
