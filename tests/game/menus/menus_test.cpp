// The main menu's and the in-game settings sliders, and the level-selection display.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/darkhouse/checker.h"
#include "engine/audio/audio.h"
#include "engine/character/first_person_controller.h"
#include "engine/ui/slider.h"
#include "game/frame/game_manager.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/senstivity_handle.h"
#include "tests/game/sound/audio_scene.h"

namespace game {
namespace {

using testing::AudioTest;

// Volume slider over 0..1 showing 0.7 in the scene; sensitivity slider over 0.5..5.
const std::string kMenu = R"(,
    { "name": "Volume", "components": [ { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.7 } ] },
    { "name": "Sensitivity", "components": [ { "type": "Slider", "minValue": 0.5, "maxValue": 5, "value": 1 } ] },
    { "name": "Menu", "components": [ { "type": "MainMenu", "slider_Sound": { "ref": "Volume" },
        "SenstivitySlider": { "ref": "Sensitivity" } } ] })";

// The in-game counterpart of kMenu: the same two sliders, but driven by SenstivityHandle, with a
// GameManager that refers to the player whose controller takes the sensitivity. The text starts
// with a comma because it is spliced in after objects already in the scene's list. The slider
// values 0.7 and 1 differ from the stored and default values used in the tests, so a slider that
// was never updated would show.
const std::string kGameplay = R"(,
    { "name": "Volume", "components": [ { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.7 } ] },
    { "name": "Sensitivity", "components": [ { "type": "Slider", "minValue": 0.5, "maxValue": 5, "value": 1 } ] },
    { "name": "Player", "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ] },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
    { "name": "Settings", "components": [ { "type": "SenstivityHandle", "sensitivitySlider": { "ref": "Sensitivity" },
        "VolumeSlider": { "ref": "Volume" } } ] })";

TEST_F(AudioTest, FirstRunStoresTheDefaultsShowsThemAndLoopsTheMusic) {
    Setup(testing::UsualRows(), kMenu);
    // The fallback of -1 lies outside both sliders' ranges, so a key that was never written cannot
    // pass for a stored default. The expected 2.0 and 1.0 also differ from the scene's 1 and 0.7,
    // which shows that the defaults win over the scene's values here.
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Senstivity", -1), 2.0f);
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Volume", -1), 1.0f);
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Sensitivity")->value(), 2.0f);
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Volume")->value(), 1.0f);
    engine::AudioSource* bg = Channel("Bg");
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_TRUE(bg->loop);
    EXPECT_EQ(bg->clip.name(), "BgSound");
    EXPECT_FLOAT_EQ(bg->volume, 1.0f);
    // The master volume is set only when a volume slider moves.
    EXPECT_FLOAT_EQ(world.get<engine::Audio>().masterVolume(), 1.0f);
}

TEST_F(AudioTest, MusicRequestedByAComponentStartingBeforeTheManagerPlays) {
    RegisterClips();
    std::string scene = testing::AudioScene(testing::UsualRows());
    const std::string objects = "\"objects\": [";
    // The menu's objects first, so the menu starts before the audio manager.
    scene.insert(scene.find(objects) + objects.size(), kMenu.substr(1) + ",");
    // These objects go at the front of the list, so the comma moves from one end to the other:
    // substr(1) drops kMenu's leading one, and the added one separates the block from the object
    // that used to be first.
    Load(scene);
    Frames(1);
    EXPECT_TRUE(Channel("Bg")->isPlaying());
    EXPECT_FALSE(Logged("no clip"));
    EXPECT_FALSE(Logged("twice"));
}

TEST_F(AudioTest, WithoutAnAudioManagerTheVolumeSliderKeepsAndStoresItsSceneValue) {
    // The Empty object is there so that kMenu's leading comma has an element to follow; without it
    // the list would not parse.
    Load(R"({ "scene": "Menu", "objects": [ { "name": "Empty" })" + kMenu + "]}");
    Frames(1);
    // With no manager the volume comes from the scene, 0.7, whereas the sensitivity still gets its
    // default of 2 and not the scene's 1.
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Volume", -1), 0.7f);
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Senstivity", -1), 2.0f);
    Get<engine::Slider>("Volume")->SetValue(0.3f);  // no manager: only the store and the master volume
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Volume"), 0.3f);
}

TEST_F(AudioTest, TheVolumeSliderSetsTheMusicMasterAndFirstEffectChannelOnly) {
    // Stored before Setup because the value is read as the scene starts. 0.9 matches neither the
    // scene's 0.7 nor the default 1, so its source is certain.
    world.settings().SetFloat("Volume", 0.9f);
    Setup(testing::UsualRows(), kMenu);
    // As after a restart: the music follows the stored volume, the master volume is full.
    EXPECT_FLOAT_EQ(Channel("Bg")->volume, 0.9f);
    EXPECT_FLOAT_EQ(world.get<engine::Audio>().masterVolume(), 1.0f);
    // A value of its own for the second effect channel: if the slider wrote to both channels, this
    // one would read 0.4 below.
    Channel("Fx2")->volume = 0.8f;
    // No frame runs after this, so the channel volumes, the master volume and the stored value
    // must all change within the slider's own callback.
    Get<engine::Slider>("Volume")->SetValue(0.4f);
    EXPECT_FLOAT_EQ(Channel("Bg")->volume, 0.4f);
    EXPECT_FLOAT_EQ(world.get<engine::Audio>().masterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Channel("Fx1")->volume, 0.4f);
    EXPECT_FLOAT_EQ(Channel("Fx2")->volume, 0.8f);
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Volume"), 0.4f);
    // The menu's handler replaced the audio manager's: one code handler on each slider.
    EXPECT_EQ(Get<engine::Slider>("Volume")->onValueChanged.listenerCount(), 1u);
    EXPECT_EQ(Get<engine::Slider>("Sensitivity")->onValueChanged.listenerCount(), 1u);
}

TEST_F(AudioTest, TheInGameSensitivitySliderReachesTheControllerAtOnce) {
    world.settings().SetFloat("Senstivity", 1.5f);
    Setup(testing::UsualRows(), kGameplay);
    auto* fpc = Get<engine::FirstPersonController>("Player");
    EXPECT_FLOAT_EQ(fpc->lookSensitivity(), 1.5f);  // from the game manager's start
    // Again no frame follows: the store and the controller must both hold 3.5 as soon as SetValue
    // returns.
    Get<engine::Slider>("Sensitivity")->SetValue(3.5f);
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Senstivity"), 3.5f);
    EXPECT_FLOAT_EQ(fpc->lookSensitivity(), 3.5f);

}

// Five level buttons, each with its completed image, lock image and outline as children.
std::string LevelScene() {
    // Both lists grow in one loop, so that row i refers to button i. The paths in the rows must
    // match the names given to the objects, or the references would not resolve.
    std::string buttons, rows;
    for (int i = 0; i < 5; ++i) {
        const std::string n = "Content/L" + std::to_string(i);
        // The children's order matters as well as their names: Done is child 0, Lock child 1 and
        // Outline child 2, the positions that AssignUIValues and the scene checker go by.
        buttons += std::string(i ? ", " : "") + R"({ "name": "L)" + std::to_string(i) +
                   R"(", "components": [ { "type": "Button" } ], "children": [ { "name": "Done" }, { "name": "Lock" }, { "name": "Outline" } ] })";
        rows += std::string(i ? ", " : "") + R"({ "btn": { "ref": ")" + n + R"(" }, "completedImg": { "ref": ")" + n +
                R"(/Done" }, "lockImg": { "ref": ")" + n + R"(/Lock" }, "_outline": { "ref": ")" + n + R"(/Outline" } })";
    }
    return R"({ "scene": "Levels", "objects": [
    { "name": "Content", "children": [ )" +
           buttons + R"( ] },
    { "name": "Selection", "components": [ { "type": "LevelSelection", "content": { "ref": "Content" }, "levels": [ )" +
           rows + R"( ] } ] } ] })";
}

class LevelSelectionTest : public testing::GameWorld {};

TEST_F(LevelSelectionTest, CompletedNextAndLockedFollowTheUnlockedLevel) {
    // Per level: 'c' completed, 'n' next (outlined), 'l' locked.
    const struct {
        // -1 leaves the key unset, which must look the same as a stored 0.
        int unlock;
        // Character i stands for level i: levels below the unlocked one are completed, the one
        // equal to it is next, and those above are locked. With 2, levels 0 and 1 give "cc", level
        // 2 gives "n" and the rest "ll". From 5 up no level is next, so all five are completed.
        const char* display;
    } cases[] = {{-1, "nllll"}, {0, "nllll"}, {2, "ccnll"}, {5, "ccccc"}, {9, "ccccc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("UnlockLevel " + std::to_string(c.unlock));
        // The cases share one world and its settings, so the key left by one case must go before a
        // case that leaves it unset.
        world.settings().DeleteAll();
        if (c.unlock >= 0) world.settings().SetInt("UnlockLevel", c.unlock);
        Load(LevelScene());
        Frames(1);
        for (int i = 0; i < 5; ++i) {
            const std::string p = "Content/L" + std::to_string(i);
            const char want = c.display[i];
            // Both completed and next levels can be pressed; each of the three images below
            // belongs to exactly one state.
            EXPECT_EQ(Get<engine::Button>(p)->interactable, want != 'l') << p;
            EXPECT_EQ(Find(p + "/Lock")->activeSelf(), want == 'l') << p;
            EXPECT_EQ(Find(p + "/Done")->activeSelf(), want == 'c') << p;
            EXPECT_EQ(Find(p + "/Outline")->activeSelf(), want == 'n') << p;
        }
    }
}

TEST_F(LevelSelectionTest, AssignUIValuesBindsByChildOrderAndTheCheckerCatchesAMisorderedButton) {
    Load(LevelScene());
    auto* sel = Get<LevelSelection>("Selection");
    sel->AssignUIValues();
    // Row 3 must hold the button that is child 3 of Content, with its images taken from that
    // button's children 0 and 2.
    EXPECT_EQ(sel->Levels()[3].btn.get(), Get<engine::Button>("Content/L3"));
    EXPECT_EQ(sel->Levels()[3].completedImg.get(), Find("Content/L3/Done"));
    EXPECT_EQ(sel->Levels()[3]._outline.get(), Find("Content/L3/Outline"));
    EXPECT_TRUE(testing::CheckSceneText(world, LevelScene()).empty());

    // L2 lists its lock image first: its row still names the images by reference.
    std::string swapped = LevelScene();
    // This must repeat LevelScene's text character for character, as it is found by a plain
    // search. If the two drift apart, the assertion below stops the test before replace is called
    // with npos, which would throw.
    const std::string order = R"("L2", "components": [ { "type": "Button" } ], "children": [ { "name": "Done" }, { "name": "Lock" })";
    const size_t at = swapped.find(order);
    ASSERT_NE(at, std::string::npos);
    // Only the children change places; row 2 still names Done as its completed image and Lock as
    // its lock image. Positions 0 and 1 therefore both disagree with the row, giving two errors,
    // while Outline stays at 2 and gives none.
    swapped.replace(at, order.size(), R"("L2", "components": [ { "type": "Button" } ], "children": [ { "name": "Lock" }, { "name": "Done" })");
    const auto errors = testing::CheckSceneText(world, swapped);
    // An assertion rather than an expectation, because the lines below index both errors.
    ASSERT_EQ(errors.size(), 2u) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(errors[0].find("test.json: Selection: LevelSelection.levels row 2: button \"Content/L2\" child 0 must be "
                             "its completedImg"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("it is \"Lock\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("child 1 must be its lockImg"), std::string::npos) << errors[1];
}

TEST(MenusFixture, IsClean) {
    std::ostringstream out;
    // The checker's report goes into the failure message, so a broken fixture names its own
    // faults.
    EXPECT_EQ(darkhouse::CheckScenes(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "menus", out), 0)
        << out.str();
}

}  // namespace
}  // namespace game
