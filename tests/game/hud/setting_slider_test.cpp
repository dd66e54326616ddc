// Settings-panel sliders bound to settings keys (the comfort settings).
#include "engine/character/first_person_controller.h"
#include "engine/ui/slider.h"
#include "game/common/settings_keys.h"
#include "tests/game/game_test_support.h"

namespace {

using game::testing::GameWorld;

class SettingSliderTest : public GameWorld {
protected:
    // Not part of SetUp, so that a test can store settings first and see the sliders pick them up.
    void LoadPanel() {
        Load(R"({ "scene": "Panel", "objects": [
          { "name": "Brightness", "components": [
              { "type": "Slider", "minValue": 0.2, "maxValue": 3 },
              { "type": "SettingSlider", "key": "Brightness", "defaultValue": 1 } ] },
          { "name": "HeadBob", "components": [
              { "type": "Slider", "wholeNumbers": true },
              { "type": "SettingSlider", "key": "HeadBob", "defaultValue": 1 } ] },
          { "name": "Broken", "components": [ { "type": "SettingSlider", "key": "Captions" } ] } ] })");
        // The sliders take their values from the settings during this frame's starts.
        Frames(1);
    }
    engine::Slider* S(const char* path) { return Get<engine::Slider>(path); }
};

TEST_F(SettingSliderTest, ShowsTheStoredValueOrTheDefaultAndStoresChanges) {
    // 1.5 lies inside the slider's range of 0.2 to 3 and differs from the default of 1, so neither
    // clamping nor the default can produce it.
    world.settings().SetFloat(game::SettingsKeys::Brightness, 1.5f);
    LoadPanel();
    EXPECT_FLOAT_EQ(S("Brightness")->value(), 1.5f);
    EXPECT_FLOAT_EQ(S("HeadBob")->value(), 1);  // missing: the default
    EXPECT_FALSE(world.settings().HasKey(game::SettingsKeys::HeadBob));  // showing it stores nothing

    S("Brightness")->SetValue(2.25f);
    S("HeadBob")->SetValue(0);
    EXPECT_FLOAT_EQ(world.settings().GetFloat(game::SettingsKeys::Brightness), 2.25f);
    ASSERT_TRUE(world.settings().Get(game::SettingsKeys::HeadBob));
    // The whole-number slider stores an int, not a float. The fallback of 1 in the next check
    // differs from the expected 0, so a missing key would fail it.
    EXPECT_TRUE(std::holds_alternative<int>(*world.settings().Get(game::SettingsKeys::HeadBob)));
    EXPECT_EQ(world.settings().GetInt(game::SettingsKeys::HeadBob, 1), 0);
    // This object has a key but no Slider. It logs the problem while the other two sliders work.
    EXPECT_TRUE(Logged("Broken: SettingSlider needs a key and a slider"));
}

// The setting acts as a switch on the amount the scene gave: 0 makes it 0, and 1 brings back 0.08,
// not some fixed value. Each change is picked up by the next frame.
TEST_F(SettingSliderTest, HeadBobOffStopsTheBobAndOnRestoresIt) {
    Load(R"({ "scene": "Body", "objects": [
      { "name": "Player", "components": [ { "type": "CharacterController" },
                                          { "type": "FirstPersonController", "headBobAmount": 0.08 } ] } ] })");
    auto* fpc = Get<engine::FirstPersonController>("Player");
    Frames(1);
    EXPECT_FLOAT_EQ(fpc->headBobAmount, 0.08f);
    world.settings().SetInt(game::SettingsKeys::HeadBob, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(fpc->headBobAmount, 0);
    world.settings().SetInt(game::SettingsKeys::HeadBob, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(fpc->headBobAmount, 0.08f);
}

}  // namespace
