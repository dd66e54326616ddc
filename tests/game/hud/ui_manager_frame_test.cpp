// The HUD frame: pause and the time scale, the HUD group's focus, the result panels, the
// buttons registered on start, the web addresses, and the safe dial's rotate buttons.
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

#include "apps/darkhouse/checker.h"

#include "engine/audio/audio_source.h"
#include "engine/character/first_person_controller.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"
#include "engine/ui/button.h"
#include "game/interaction/locker_combination.h"
#include "game/sound_light/audio_manager.h"
#include "hud_test_support.h"

namespace game {
namespace {

using testing::HudTest;
using testing::Sounds;

// A pause is held by writing 0 again each frame, not by a single write, so other code that sets
// the scale can undo it for at most the rest of the current frame.
TEST_F(HudTest, PauseForcesTheTimeScaleEveryFrameUntilResumed) {
    hud->PauseGame();
    EXPECT_TRUE(hud->isPaused());
    EXPECT_TRUE(Active("HUD/Pause"));
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(Sounds(world, "ButtonClick"), 1);

    // A cutscene event sets the time scale: the next frame takes it back to 0.
    hud->SetTimeScale(1);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    // Thirty frames are half a second of real time, yet game time must not move at all, hence the
    // exact comparison.
    const double gameTime = world.time().time();
    Frames(30);
    EXPECT_EQ(world.time().time(), gameTime);

    hud->ResumeGame();
    EXPECT_FALSE(hud->isPaused());
    EXPECT_FALSE(Active("HUD/Pause"));
    EXPECT_EQ(Sounds(world, "ButtonClick"), 2);
    Frames(3);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    // Once resumed, nothing forces the scale any more.
    hud->SetTimeScale(0.5f);
    // 0.5 is neither the pause's 0 nor the resume's 1, so a leftover write of either value would
    // show up within these frames.
    Frames(3);
    EXPECT_EQ(world.time().timeScale(), 0.5f);
}

// The HUD scene has no LoadingScript, so both calls log an error and load nothing. That leaves the
// time scale each one sets open to inspection: going home keeps 0, restarting sets 1.
TEST_F(HudTest, HomeAndRestartLeaveThePauseAndSayWhenNoLoaderIsThere) {
    hud->PauseGame();
    hud->GoToHome();
    EXPECT_FALSE(hud->isPaused());
    Frames(2);
    EXPECT_EQ(world.time().timeScale(), 0.0f);  // the menu's own start sets it back
    EXPECT_TRUE(world.log().Contains("no active LoadingScript in the loaded scenes; \"MainMenu\" is not loaded", "error"));

    // Paused again so that the restart begins from a frozen state and the pause flag has something
    // to clear.
    hud->PauseGame();
    hud->RestartGame();
    EXPECT_FALSE(hud->isPaused());
    Frames(2);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(world.log().Contains("\"Controller\" is not loaded", "error"));
}

// The cases are chosen to fail if calls were counted. For true, true, false a counter would reach
// 2 - 1 = 1 and stay hidden, while here the HUD shows. For false, true it would reach -1 + 1 = 0
// and show, while here the HUD hides.
TEST_F(HudTest, FocusHasNoCounterTheLastCallWins) {
    struct Case {
        std::vector<bool> calls;
        bool hidden;
    };
    const Case cases[] = {
        {{true, true, false}, false},
        {{false, true}, true},
        {{true, false, true}, true},
        {{false, false}, false},
    };
    auto* group = Get<engine::CanvasGroup>("HUD/Group");
    auto* body = Get<engine::FirstPersonController>("Player");
    for (const Case& c : cases) {
        for (bool f : c.calls) hud->Focus(f);
        hud->Focus();  // takes nothing and does nothing
        Frames(1);
        // Names the call sequence in a failure message, since the same checks run for each case.
        SCOPED_TRACE(::testing::Message() << "calls " << ::testing::PrintToString(c.calls));
        EXPECT_EQ(group->alpha, c.hidden ? 0.0f : 1.0f);
        EXPECT_EQ(group->interactable, !c.hidden);
        EXPECT_EQ(body->canControl, !c.hidden);
    }

    // SetControls leaves the group visible while it ignores touches and control is off.
    hud->SetControls(false);
    // The last case above ended with the HUD shown, so alpha is already 1 here and SetControls
    // must leave it alone.
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(body->canControl);
    // The click itself reports no error; the lighter staying off is what shows that the handler
    // did not run.
    Click("HUD/Group/LighterBtn");
    EXPECT_FALSE(Find("Lighter")->activeSelf());
    hud->SetControls(true);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(body->canControl);
}

TEST_F(HudTest, ResultPanelsShowTheRewardAndCompletionFreezesTime) {
    // The reward is written as plain digits: zero is still shown, a minus sign is kept, and
    // 1000000 gets no separators.
    for (auto [cash, text] : {std::pair{250, "250"}, {0, "0"}, {-15, "-15"}, {1000000, "1000000"}}) {
        // Each completion leaves the scale at 0, so it is set back to 1 to make the next round
        // prove its own freeze.
        hud->SetTimeScale(1);
        hud->CompleteMission(cash);
        EXPECT_EQ(TextOf("HUD/Complete/Reward"), text);
        EXPECT_TRUE(Active("HUD/Complete"));
        EXPECT_EQ(world.time().timeScale(), 0.0f);
    }
    hud->SetTimeScale(1);
    hud->FailMission();
    EXPECT_TRUE(Active("HUD/Failed"));
    EXPECT_EQ(world.time().timeScale(), 1.0f);  // the activity's failure freezes time, not the panel

    hud->setting();
    EXPECT_TRUE(Active("HUD/Settings"));
}

// Stops before the first frame, so that a test can prepare buttons and objects that the HUD's
// start will then meet.
class HudStartTest : public testing::GameWorld {
protected:
    void SetUp() override { testing::LoadHud(world, {}, false); }
};

TEST_F(HudStartTest, StartReplacesCodeHandlersOfTheLighterAndGameplayButtons) {
    int stale = 0;
    auto* lighterBtn = Get<engine::Button>("HUD/Group/LighterBtn");
    // Added before the start runs. The start must drop these handlers, so stale stays 0 and the
    // lighter button ends with exactly one listener, the HUD's own.
    lighterBtn->onClick.AddListener([&] { ++stale; });
    Get<engine::Button>("HUD/Group/GameplayBtn")->onClick.AddListener([&] { ++stale; });
    // Someone lit the lighter before the first press: the HUD's flag, not the lighter, decides.
    Find("Lighter")->SetActive(true);
    Frames(1);

    auto* hud = Get<UIManager>("UIManager");
    // A failed assertion leaves only this lambda; the test body would carry on.
    auto click = [&](const char* path) {
        ASSERT_EQ(engine::ClickWidget(world, *Find(path)), "");
        Frames(6);  // the click sound is over
    };
    // The HUD's flag starts false although the lighter is already lit. The first press makes the
    // flag true and sets the lighter on, so nothing visible changes; switching the object over
    // instead would have put it out. The second press turns it off and the third on again, with a
    // sound each time.
    click("HUD/Group/LighterBtn");
    EXPECT_TRUE(Find("Lighter")->activeSelf());
    EXPECT_TRUE(hud->lighterOn());
    click("HUD/Group/LighterBtn");
    EXPECT_FALSE(Find("Lighter")->activeSelf());
    click("HUD/Group/LighterBtn");
    EXPECT_TRUE(Find("Lighter")->activeSelf());
    EXPECT_EQ(Sounds(world, "LighterActive"), 3);
    EXPECT_EQ(lighterBtn->onClick.listenerCount(), 1u);

    click("HUD/Group/GameplayBtn");
    EXPECT_EQ(stale, 0);
    ASSERT_EQ(world.application().openedUrls().size(), 1u);
    EXPECT_EQ(world.application().openedUrls()[0], hud->GameplayVideoAddress);
    EXPECT_EQ(Sounds(world, "ButtonClick"), 1);
}

TEST_F(HudTest, WebAddressesComeFromSettingsWhenSetAndOnlyWebAddressesOpen) {
    UIManager& ui = *hud;
    // Takes a member function so that both address buttons go through the same press and wait.
    auto press = [this, &ui](void (UIManager::*op)()) {
        std::invoke(op, ui);
        Frames(6);  // the click sound is over
    };
    // Nothing is stored under the key yet, so the address held in the HUD's own field is opened.
    press(&UIManager::RateUs);
    world.settings().SetString("StorePageAddress", "https://store.example/darkhouse");
    press(&UIManager::RateUs);
    world.settings().SetString("GameplayVideoAddress", "https://video.example/watch?v=1");
    press(&UIManager::Getgameplay);
    // A settings file edited to point elsewhere opens nothing.
    world.settings().SetString("GameplayVideoAddress", "file:///etc/passwd");
    press(&UIManager::Getgameplay);
    world.settings().SetString("StorePageAddress", "calc.exe; rm -rf /");
    press(&UIManager::RateUs);

    // Five presses open three addresses, in this order. A setting that is not a web address opens
    // nothing and does not fall back to the field's address, which would have added a fourth
    // entry. The click sound plays in all five cases.
    const std::vector<std::string> expected{hud->StorePageAddress, "https://store.example/darkhouse",
                                            "https://video.example/watch?v=1"};
    EXPECT_EQ(world.application().openedUrls(), expected);
    EXPECT_EQ(Sounds(world, "ButtonClick"), 5);
}

TEST_F(HudTest, QualityPresetsAndSoundsGoThroughTheAudioManagerWhenLive) {
    hud->SetLowQuality();
    EXPECT_EQ(world.application().qualityLevel(), 0);
    hud->SetNormalQuality();
    EXPECT_EQ(world.application().qualityLevel(), 1);
    // Ten frames are about 0.17 s, so both click sounds have ended before the accent is asked for.
    Frames(10);
    hud->AccentSoundPlay();
    EXPECT_EQ(Sounds(world, "ButtonClick"), 2);
    EXPECT_EQ(Sounds(world, "AccentMusic"), 1);

    // Removed at once, without waiting for a frame. From here the click count stays at 2 and the
    // quality stays at 1, because both go through the manager, while the lighter still switches.
    world.DestroyImmediate(Find("AudioManager"));
    hud->PauseGame();
    hud->SetLowQuality();
    hud->lighterToogle();
    EXPECT_EQ(Sounds(world, "ButtonClick"), 2);
    EXPECT_EQ(world.application().qualityLevel(), 1);
    EXPECT_TRUE(Find("Lighter")->activeSelf());
}

// Scene wiring frees the music channel through the HUD, so that the next music request
// (which a busy channel ignores) is heard.
class HudMusic : public testing::GameWorld {
protected:
    void SetUp() override {
        testing::LoadHud(world, R"({ "name": "Music", "components": [ { "type": "AudioSource" } ] })");
        hud = Get<UIManager>("UIManager");
        audio = Get<AudioManager>("AudioManager");
        music = Get<engine::AudioSource>("Music");
        audio->bgSource = music;
    }
    UIManager* hud = nullptr;
    AudioManager* audio = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(HudMusic, StopBackgroundMusicFreesTheChannelForTheNextMusic) {
    audio->PlayBackgroundMusic(SoundIds::ButtonClick, true);
    audio->PlayBackgroundMusic(SoundIds::AccentMusic, true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip.name(), "ButtonClick");  // ignored while busy

    hud->StopBackgroundMusic();
    EXPECT_FALSE(music->isPlaying());
    audio->PlayBackgroundMusic(SoundIds::AccentMusic, true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip.name(), "AccentMusic");

    world.DestroyImmediate(Find("AudioManager"));
    hud->StopBackgroundMusic();  // no audio manager: nothing to stop, nothing breaks
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(HudMusic, MuteAndUnMuteReachEveryChannelOfTheAudioManager) {
    hud->MuteAllMusic();
    EXPECT_TRUE(music->mute);
    hud->UnMuteAllMusic();
    EXPECT_FALSE(music->mute);

    world.DestroyImmediate(Find("AudioManager"));
    hud->MuteAllMusic();  // no audio manager: nothing to mute, nothing breaks
    EXPECT_FALSE(music->mute);
}

TEST_F(HudTest, WithoutAGameManagerOnlyTheHudGroupChanges) {
    auto* group = Get<engine::CanvasGroup>("HUD/Group");
    auto* body = Get<engine::FirstPersonController>("Player");
    // The HUD reaches the player and the lighter through the game manager, so without it their
    // state cannot change. The Player object itself stays, and body remains valid.
    world.DestroyImmediate(Find("GameManager"));
    hud->Focus(true);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    // Brings the group back to alpha 1, so that the next checks show SetControls turning off
    // touches without hiding it.
    hud->Focus(false);
    hud->SetControls(false);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(body->canControl);
    // The toggle still sounds and flips its flag; there is no lighter to switch.
    hud->lighterToogle();
    EXPECT_TRUE(hud->lighterOn());
    EXPECT_FALSE(Find("Lighter")->activeSelf());
    EXPECT_EQ(Sounds(world, "LighterActive"), 1);
}

// The handlers bound at the start stay on the buttons after the HUD is gone, so they must cope
// with its absence. The test goes through scene objects only, as the fixture's hud pointer is no
// longer valid.
TEST_F(HudTest, ButtonsThatOutliveTheHudDoNothing) {
    world.DestroyImmediate(Find("UIManager"));
    Click("HUD/Group/LighterBtn");
    Click("HUD/Group/GameplayBtn");
    EXPECT_FALSE(Find("Lighter")->activeSelf());
    EXPECT_TRUE(world.application().openedUrls().empty());
    EXPECT_EQ(Sounds(world, "LighterActive") + Sounds(world, "ButtonClick"), 0);
}

// The rotate buttons reach the safe's dial puzzle once per click, however often the binding is
// made; a stale handler registered from code earlier is dropped.
TEST(HudRotateButtons, EachClickReachesTheDialOnceHoweverOftenTheBindingIsMade) {
    engine::World world(testing::GameTypes(), 1);
    testing::LoadHud(world, R"({ "name": "Dial", "components": [ { "type": "LockerCombination",
                                  "combination": [-3, 2] } ] })");
    ASSERT_FALSE(HasFatalFailure());
    auto* dial = world.FindPath("Dial")->GetComponent<LockerCombination>();
    ASSERT_TRUE(dial);
    auto* hud = world.FindPath("UIManager")->GetComponent<UIManager>();
    auto* left = world.FindPath("HUD/Locker/Left")->GetComponent<engine::Button>();
    int stale = 0;
    left->onClick.AddListener([&] { ++stale; });

    hud->Initialize();
    hud->Initialize();  // bound again, e.g. each time the close-up starts
    hud->ActiveLockerUI();
    world.Run(1);
    auto click = [&](const char* path) {
        ASSERT_EQ(engine::ClickWidget(world, *world.FindPath(path)), "");
        world.Run(1);
    };
    click("HUD/Locker/Left");
    click("HUD/Locker/Left");
    EXPECT_EQ(dial->currentStep, 0);
    EXPECT_EQ(dial->currentPressCount, -2);
    click("HUD/Locker/Left");
    click("HUD/Locker/Right");
    EXPECT_EQ(dial->currentStep, 1);
    EXPECT_EQ(dial->currentPressCount, 1);
    click("HUD/Locker/Left");  // the second step turns right: a wrong move
    EXPECT_EQ(dial->currentStep, 0);
    EXPECT_EQ(dial->currentPressCount, 0);
    EXPECT_EQ(stale, 0);

    // Bound with no dial in the scene: said so, and the buttons do nothing.
    world.DestroyImmediate(world.FindPath("Dial"));
    hud->Initialize();
    EXPECT_TRUE(world.log().Contains("no active LockerCombination in the loaded scenes", "warning"));
    click("HUD/Locker/Left");
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(left->onClick.listenerCount(), 0u);
}

TEST(HudFixture, IsCleanAndWiresEveryWidgetOfTheHud) {
    const std::filesystem::path folder = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "hud";
    std::ostringstream out;
    // The checker returns 0 when it finds no problems; its report is printed if the count differs.
    EXPECT_EQ(darkhouse::CheckScenes(folder, out), 0) << out.str();

    engine::World world(testing::GameTypes(), 1);
    std::ifstream in(folder / "Controller.json");
    std::stringstream text;
    text << in.rdbuf();
    auto r = world.scenes().LoadSceneFromText(text.str(), "Controller.json", engine::LoadMode::Single);
    ASSERT_TRUE(r.scene);
    auto* hud = world.FindObjectOfType<UIManager>();
    ASSERT_TRUE(hud);
    // Walks the fields the type describes, so a field added to UIManager is covered without
    // touching this test. Each is written out as JSON from the part of the object that its owner
    // type describes, and a null result means that the fixture has left it unset. The fixture
    // scene must therefore be extended along with the HUD.
    hud->type()->ForEachField([&](const engine::FieldInfo& f, const engine::TypeInfo& owner) {
        EXPECT_FALSE(f.write(owner.upcast(*hud), world.types()).is_null()) << "UIManager." << f.name << " is not wired";
    });
}

}  // namespace
}  // namespace game
