// The splash's real-time pause and the loading component, on the frame
// fixtures; and the fixture folder passing the scene checker.
#include <sstream>

#include "apps/darkhouse/checker.h"
#include "frame_scene.h"
#include "game/frame/loading_script.h"
#include "game/sound_light/audio_manager.h"

namespace game {
namespace {

using testing::FrameTest;

int CountLines(engine::World& w, const std::string& text) {
    int n = 0;
    for (const auto& e : w.log().entries())
        if (e.text == text) ++n;
    return n;
}

class LoadingTest : public FrameTest {
protected:
    LoadingTest() {
        world.scenes().SetFolder(testing::kFrameFixtures);
        world.log().EnableTrace("scene");
    }
};

TEST_F(LoadingTest, SplashWaitsRealTimeEvenWithTimeFrozenThenLoadsTheMainMenu) {
    ASSERT_TRUE(world.scenes().LoadScene("Splash"));
    world.time().SetTimeScale(0);
    Frames(1);
    EXPECT_TRUE(world.application().keepScreenOn());
    EXPECT_TRUE(Active("Splash:Screen/Overlay"));
    Seconds(1.4);  // the splash waits 1.5 s
    EXPECT_EQ(world.scenes().Find("MainMenu"), nullptr);
    Seconds(0.2);
    EXPECT_NE(world.scenes().Find("MainMenu"), nullptr);
    EXPECT_EQ(world.scenes().Find("Splash"), nullptr);
    // The audio manager of the first scene serves on.
    EXPECT_NE(AudioManager::Existing(world), nullptr);
}

TEST_F(LoadingTest, EachLoadRequestStartsALoadBehindThePanel) {
    ASSERT_TRUE(world.scenes().LoadScene("MainMenu"));
    Frames(1);
    LoadingScript* loading = LoadingScript::Instance(world);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(&loading->gameObject(), Find("Loading"));
    loading->LoadScene("Environment");
    EXPECT_TRUE(Active("Menu/LoadPanel"));
    loading->LoadScene("Environment");
    Frames(3);
    EXPECT_EQ(CountLines(world, "load Environment"), 2);
    EXPECT_EQ(CountLines(world, "unload MainMenu"), 1);
    EXPECT_EQ(world.scenes().Find("MainMenu"), nullptr);
    // The component went with its scene; the access never creates one.
    EXPECT_EQ(LoadingScript::Instance(world), nullptr);
}

TEST_F(LoadingTest, ThePanelGoesAwayWhenTheLoadIsDone) {
    // A loading component kept across loads sees its own load finish.
    engine::GameObject& keeper = world.CreateObject("Keeper");
    engine::GameObject& panel = world.CreateObject("Panel");
    world.DontDestroyOnLoad(keeper);
    world.DontDestroyOnLoad(panel);
    panel.SetActive(false);
    auto* loading = keeper.AddComponent<LoadingScript>();
    loading->_loadPanel = &panel;
    loading->LoadScene("Environment");
    EXPECT_TRUE(panel.activeSelf());
    for (int i = 0; i < 5 && panel.activeSelf(); ++i) Frames(1);
    EXPECT_NE(world.scenes().Find("Environment"), nullptr);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(FrameFixtures, PassTheSceneChecker) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(testing::kFrameFixtures, out), 0) << out.str();
}

}  // namespace
}  // namespace game
