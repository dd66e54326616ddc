// Activities: selection of the stored level, the activity start, the two starts
// with the environment loader, the unlock rule, the completion delays and
// failure.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "frame_scene.h"
#include "game/level/environment_scene_load_manager.h"

namespace game {
namespace {

using testing::FourRows;
using testing::FrameTest;
using testing::GameplayScene;
using testing::Row;

// One stored level against one row list. An empty `stored` leaves the "Activity" key unset, which
// differs from storing 0 although both mean level 0.
struct SelectionCase {
    const char* name;
    std::optional<int> stored;
    // JSON text of the manager's Activities list, so a case can reorder or repeat rows.
    std::string rows;
    const char* selected;  // null: none
};

TEST_F(FrameTest, SelectionActivatesOnlyTheFirstRowMatchingTheStoredLevel) {
    const SelectionCase cases[] = {
        {"missing key selects level 0", std::nullopt, FourRows(), "A0"},
        {"stored 1", 1, FourRows(), "A1"},
        {"inactive in the scene data", 2, FourRows(), "A2"},
        {"duplicate index: the earlier row", 1, "[" + Row(1, "A3") + ", " + Row(1, "A1") + ", " + Row(0, "A0") + "]",
         "A3"},
        {"no matching row", 7, FourRows(), nullptr},
    };
    // Every case gets its own World, so stored settings and the manager of one case cannot reach
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w(testing::GameTypes(), 1);
        // Written before the scene loads, so the key is in place when the manager starts and picks
        // a level.
        if (c.stored) w.settings().SetInt("Activity", *c.stored);
        ASSERT_TRUE(w.scenes().LoadSceneFromText(GameplayScene(c.rows), "play.json").scene);
        w.Run(2);
        // All four activities are checked, not just the expected one, so a second activation would
        // fail too. With a null `selected` the && stops before a std::string is compared with a
        // null pointer, and the expected state is inactive for each.
        for (const char* a : {"A0", "A1", "A2", "A3"})
            EXPECT_EQ(w.FindPath(std::string("Activities/") + a)->activeSelf(),
                      c.selected && std::string(a) == c.selected)
                << a;
        auto* m = ActivityManager::Existing(w);
        ASSERT_NE(m, nullptr);
        if (c.selected) {
            EXPECT_EQ(&m->currentActivity.Activity->gameObject(), w.FindPath(std::string("Activities/") + c.selected));
            // The missing key reads as level 0, hence value_or(0).
            EXPECT_EQ(m->currentActivity.LevelIndex, c.stored.value_or(0));
        } else {
            EXPECT_FALSE(m->currentActivity.Activity);
        }
        // The manager's start activates Env whether or not a level matched.
        EXPECT_TRUE(w.FindPath("Env")->activeSelf());
    }
}

TEST_F(FrameTest, AnActivityActiveInTheSceneDataIsInactiveUntilSelected) {
    // No manager: nothing selects, every activity stays as its creation step left
    // it.
    Load(R"({ "scene": "S", "objects": [ { "name": "A", "components": [ { "type": "Activity" } ] } ] })");
    // A scene's "A" has no "active" entry and would be expected to be active; two frames give any
    // late start the chance to switch it back on.
    Frames(2);
    EXPECT_FALSE(Find("A")->activeSelf());
}

TEST_F(FrameTest, StartSwitchesObjectsPlacesThePlayerAfterTheInitEventsAndClearsTheEncounterKeys) {
    // Stored as 0 on purpose: the HasKey checks below can then tell a removed key from one merely
    // reset to zero.
    world.settings().SetInt("FirstTimeDetect", 0);
    world.settings().SetInt("SecondTimeDetect", 0);
    world.settings().SetInt("Unrelated", 5);
    Load(GameplayScene(FourRows()));
    // A scale other than 1 before the first frame makes the later check for 1.0 prove that the
    // start resets it.
    world.time().SetTimeScale(0.25f);
    int inits = 0;
    // The start runs in the first frame and not during Load, so a listener added here still hears
    // onInit.
    ActivityAt("A0")->onInit.AddListener([&] { ++inits; });
    Frames(1);

    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(Active("Lamp"));
    EXPECT_FALSE(Active("Crate"));
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    // onInit moved the player elsewhere; the start position wins, rotation
    // included.
    Frames(3);
    // A0's onInit sends the player to Elsewhere (-6, 1, -6, yaw 180), while its playerInitPosition
    // is Start (4, 1, 2, yaw 90). Reading x 4, z 2 and yaw 90 shows that the start position was
    // applied last.
    const engine::Transform& p = Find("Player")->transform();
    EXPECT_NEAR(p.position().x, 4, 1e-3);
    EXPECT_NEAR(p.position().z, 2, 1e-3);
    EXPECT_NEAR(p.eulerAngles().y, 90, 1e-2);
    EXPECT_FALSE(world.settings().HasKey("FirstTimeDetect"));
    EXPECT_FALSE(world.settings().HasKey("SecondTimeDetect"));
    EXPECT_TRUE(world.settings().HasKey("Unrelated"));
}

TEST_F(FrameTest, WithTheEnvironmentLoaderTheStoredActivityStartsTwice) {
    world.scenes().SetFolder(testing::kFrameFixtures);
    world.settings().SetInt("Activity", 1);
    // The extra text opens with a comma because GameplayScene appends it straight after the last
    // object of its list.
    Load(GameplayScene(FourRows(), R"(,
    { "name": "Overlay", "active": false },
    { "name": "EnvLoader", "components": [ { "type": "EnvironmentSceneLoadManager", "SceneName": "Environment",
        "Loading": { "ref": "Overlay" } } ] })"));
    int inits = 0;
    ActivityAt("A1")->onInit.AddListener([&] { ++inits; });
    EXPECT_EQ(EnvironmentSceneLoadManager::Instance(world), Get<EnvironmentSceneLoadManager>("EnvLoader"));

    Frames(1);
    EXPECT_EQ(inits, 1);  // the manager's own start
    // The manager's start and the loader's overlay fall in the same frame, before the environment
    // scene exists.
    EXPECT_TRUE(Active("Overlay"));
    EXPECT_EQ(world.scenes().Find("Environment"), nullptr);

    // The number of frames the load takes is not part of the rule, so the loop waits for the
    // second onInit and gives up after 10 frames.
    for (int i = 0; i < 10 && inits < 2; ++i) Frames(1);
    EXPECT_EQ(inits,
              2);  // once more from the loader, after the environment came in
    // Both scenes are found afterwards: the environment is added to the running scene and does not
    // replace it.
    EXPECT_NE(world.scenes().Find("Environment"), nullptr);
    EXPECT_NE(world.scenes().Find("Play"), nullptr);
    EXPECT_FALSE(Active("Overlay"));
    EXPECT_TRUE(Active("Activities/A1"));
    EXPECT_FALSE(Active("Activities/A0"));
    // Thirty quiet frames rule out a third start.
    Frames(30);
    EXPECT_EQ(inits, 2);
}

// Store contents before a completion and the unlock level expected after it. An empty field means
// that the key is absent, not that it is zero.
struct UnlockCase {
    std::optional<int> activity;
    std::optional<int> unlocked;
    std::optional<int> after;  // "UnlockLevel" after completion; nullopt: absent
};

// Googletest builds a new fixture for each parameter, so the stored keys of one case do not leak
// into another.
class UnlockRule : public FrameTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRule, CompletionUnlocksTheNextLevelOnlyFromTheHighestUnlocked) {
    const UnlockCase& c = GetParam();
    if (c.activity) world.settings().SetInt("Activity", *c.activity);
    if (c.unlocked) world.settings().SetInt("UnlockLevel", *c.unlocked);
    Load(GameplayScene(FourRows()));
    Frames(1);
    Manager()->CompleteCurrentActivity();
    // Applied in the call, before any panel.
    if (c.after) {
        // The fallback of -100 matches no expected value, so an absent key cannot pass for an
        // unlocked level.
        EXPECT_EQ(world.settings().GetInt("UnlockLevel", -100), *c.after);
    } else {
        EXPECT_FALSE(world.settings().HasKey("UnlockLevel"));
    }
    // A second request finds the indices unequal and changes nothing more.
    Manager()->CompleteCurrentActivity();
    if (c.after) {
        EXPECT_EQ(world.settings().GetInt("UnlockLevel", -100), *c.after);
    }
    // Completion leaves the chosen level alone: moving "Activity" on to the next one is not part
    // of unlocking.
    EXPECT_EQ(world.settings().GetInt("Activity", 0), c.activity.value_or(0));
}

// An absent key counts as 0 on both sides. {2, 2} is equal and gives 3; {1, 3} replays an older
// level and keeps 3; {3, absent} compares 3 with 0 and does not even create the key. {3, 3} gives
// 4 although the rows end at level 3, so the unlock is not capped by the list.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockRule,
                         ::testing::Values(UnlockCase{std::nullopt, std::nullopt, 1}, UnlockCase{2, 2, 3},
                                           UnlockCase{1, 3, 3}, UnlockCase{0, std::nullopt, 1},
                                           UnlockCase{3, std::nullopt, std::nullopt}, UnlockCase{3, 3, 4}));

TEST_F(FrameTest, DelayedCompletionUnlocksAfterTheDelayAndShowsThePanelAfterBothDelays) {
    Load(GameplayScene(FourRows()));  // level 0: completeDelay 1.5, cash 250
    Frames(1);
    // The request's delay and the activity's completeDelay add up: completion starts at 2.0 s and
    // the panel follows at 2.0 + 1.5 = 3.5 s. The checks sit 0.1 s either side of each moment, at
    // 1.9, 2.1, 3.4 and 3.6 s.
    Manager()->CompleteCurrentActivity(2.0f);
    Seconds(1.9);
    EXPECT_FALSE(world.settings().HasKey("UnlockLevel"));
    EXPECT_EQ(HudAlpha(), 1.0f);
    Seconds(0.2);
    EXPECT_EQ(world.settings().GetInt("UnlockLevel"), 1);
    EXPECT_EQ(HudAlpha(), 0.0f);  // hidden as soon as completion starts
    EXPECT_FALSE(Active("HUD/Complete"));
    Seconds(1.3);  // 3.4 s after the request
    EXPECT_FALSE(Active("HUD/Complete"));
    Seconds(0.2);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(Reward(), "250");
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    // With the scale at 0 frames still run but game time must not move, so the two readings are
    // compared exactly.
    const double t = world.time().time();
    Frames(30);
    EXPECT_EQ(world.time().time(), t);
}

TEST_F(FrameTest, ZeroDelayHidesTheHudAtOnceAndShowsThePanelNextFrame) {
    world.settings().SetInt("Activity", 1);  // A1: completeDelay 0, default cash
    Load(GameplayScene(FourRows()));
    Frames(1);
    Manager()->CompleteCurrentActivity();
    EXPECT_EQ(HudAlpha(), 0.0f);
    // Even a zero delay yields once: the panel cannot appear inside the completing call, only in
    // the frame after it.
    EXPECT_FALSE(Active("HUD/Complete"));
    Frames(1);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(Reward(), "100");
}

TEST_F(FrameTest, TheActivitysOwnCompletionShowsThePanelWithoutUnlocking) {
    Load(GameplayScene(FourRows()));
    Frames(1);
    // Asked on the activity directly, which bypasses the manager. The panel and the HUD behave as
    // usual, but the unlock belongs to the manager's call and does not happen.
    ActivityAt("A0")->CompleteActivity();
    EXPECT_EQ(HudAlpha(), 0.0f);
    Seconds(1.6);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_FALSE(world.settings().HasKey("UnlockLevel"));
}

TEST_F(FrameTest, FailureShowsThePanelFreezesTimeAndFreezesAPendingCompletion) {
    Load(GameplayScene(FourRows()));
    Frames(1);
    int failed = 0;
    ActivityAt("A0")->onFailed.AddListener([&] { ++failed; });
    Manager()->CompleteCurrentActivity();  // panel due in 1.5 s of game time
    // A third of the 1.5 s wait has passed, so a completion is still pending when the failure
    // arrives.
    Seconds(0.5);
    Manager()->FailCurrentActivity();
    EXPECT_TRUE(Active("HUD/Failed"));
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(failed, 1);
    // Far longer than the 1.0 s left of the wait. The completion panel would show here if its
    // delay ran on real time instead of the frozen game time.
    Seconds(5);
    EXPECT_FALSE(Active("HUD/Complete"));
}

TEST_F(FrameTest, DelayedFailureWaitsGameTime) {
    Load(GameplayScene(FourRows()));
    Frames(1);
    Manager()->FailCurrentActivity(1.0f);
    // 0.9 s and then 1.1 s bracket the one-second delay; time runs on normally until the failure
    // itself freezes it.
    Seconds(0.9);
    EXPECT_FALSE(Active("HUD/Failed"));
    Seconds(0.2);
    EXPECT_TRUE(Active("HUD/Failed"));
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST_F(FrameTest, WithoutACurrentActivityCompletionAndFailureAreIgnored) {
    // No row has level 7, so the manager starts without a current activity.
    world.settings().SetInt("Activity", 7);
    Load(GameplayScene(FourRows()));
    Frames(1);
    Manager()->CompleteCurrentActivity();
    Manager()->FailCurrentActivity();
    Frames(5);
    EXPECT_FALSE(Active("HUD/Complete"));
    EXPECT_FALSE(Active("HUD/Failed"));
    EXPECT_EQ(HudAlpha(), 1.0f);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(world.settings().HasKey("UnlockLevel"));

    // A current activity named by the scene data but never selected is inactive:
    // it cannot run its completion, and nothing is unlocked.
    world.settings().SetInt("Activity", 2);
    // Both keys are 2, so the unlock rule itself would allow level 3. The inactive A2 is then the
    // one thing that can hold it back.
    world.settings().SetInt("UnlockLevel", 2);
    // Set by hand because selection would also have activated A2.
    Manager()->currentActivity.Activity = ActivityAt("A2");
    Manager()->CompleteCurrentActivity();
    Frames(5);
    EXPECT_FALSE(Active("HUD/Complete"));
    EXPECT_EQ(world.settings().GetInt("UnlockLevel"), 2);

    // Nor can it fail: time is not frozen behind a panel that never shows, and
    // its failure events stay quiet, whether asked through the manager or
    // directly.
    int failed = 0;
    ActivityAt("A2")->onFailed.AddListener([&] { ++failed; });
    Manager()->FailCurrentActivity();
    ActivityAt("A2")->FailActivity();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(Active("HUD/Failed"));
}

// Returns the checker's messages for a scene text, empty when it has nothing to report. The world
// is local and runs no frames, so the errors come from the scene data and not from play.
std::vector<std::string> CheckScene(const std::string& text) {
    engine::World w(testing::GameTypes(), 1);
    return testing::CheckSceneText(w, text, "play.json");
}

TEST(FrameSceneCheck, ALevelRowWithoutItsActivityAndALoaderWithoutASceneAreReported) {
    // The plain scene passes first, so the two errors below can only come from the changed rows
    // and the added loader.
    EXPECT_TRUE(CheckScene(GameplayScene(FourRows())).empty());

    // The row number in the message counts from 0: the row without an Activity is second in the
    // list and is reported as row 1, next to its LevelIndex 4.
    const auto errors = CheckScene(GameplayScene("[" + Row(0, "A0") + R"(, { "LevelIndex": 4 }])", R"(,
    { "name": "EnvLoader", "components": [ { "type": "EnvironmentSceneLoadManager" } ] })"));
    ASSERT_EQ(errors.size(), 2u) << errors.front();
    EXPECT_EQ(errors[0],
              "play.json: ActivityManager: ActivityManager.Activities row 1 (LevelIndex 4) has no Activity; that "
              "level could never start");
    EXPECT_EQ(errors[1],
              "play.json: EnvLoader: EnvironmentSceneLoadManager.SceneName is empty; it names the environment scene "
              "to add");
}

}  // namespace
}  // namespace game
