// Background scene loads: when they complete, what they replace, what survives them.
#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads small JSON scenes from a temporary folder and checks what the world holds after each load.
// The fixture starts a test with Menu loaded, one frame run and the journal emptied, so the
// journal then shows only what the test itself causes. Tests request a load, step the world until
// the operation is done, and compare scene names, objects and journal lines.
class SceneLoads : public CoreTest {
protected:
    SceneLoads() {
        dir.Write("scenes/Menu.json", R"({"scene": "Menu", "objects": [
            {"name": "Title", "components": [{"type": "Probe"}]},
            {"name": "Music", "components": [{"type": "Probe"}]},
            {"name": "Loader", "components": [{"type": "Host"}]}]})");
        dir.Write("scenes/Game.json", R"({"scene": "Game", "objects": [{"name": "Player", "components": [{"type": "Probe"}]}]})");
        dir.Write("scenes/Env.json", R"({"scene": "Env", "objects": [{"name": "Walls", "components": [{"type": "Probe"}]}]})");
        // Valid JSON with an unregistered component type; Syntax below is cut off inside its
        // array, so it fails earlier, in the parser.
        dir.Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        dir.Write("scenes/Syntax.json", R"({"objects": [)");
        // Really exists one level above the scene folder, so "../Outside" has to be refused for
        // its name and not because the file is absent.
        dir.Write("Outside.json", R"({"objects": []})");
        world.scenes().SetFolder(dir.path() / "scenes");
        EXPECT_TRUE(world.scenes().LoadScene("Menu"));
        // Lets the Menu components get their Start calls before the journal is cleared; otherwise
        // those lines would turn up in the tests that expect an empty journal.
        world.Step(1.0f / 60);
        journal().clear();
    }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> out;
        for (const auto& s : world.scenes().loaded()) out.push_back(s->name());
        return out;
    }
    TempDir dir;
};

TEST_F(SceneLoads, SingleLoadCompletesAtTheEndOfTheNextFrameAndReplacesEverything) {
    // A second scene, so that the later single load has more than the active one to replace.
    world.scenes().LoadScene("Env", LoadMode::Additive);
    world.Step(1.0f / 60);
    Ref<GameObject> title(&Obj("Title"));
    Ref<GameObject> walls(&Obj("Walls"));
    journal().clear();
    std::shared_ptr<AsyncOperation> op;
    // The callback runs again in the next frame, before the load completes, so the check on op
    // keeps it to one request. It captures op by reference, which holds because Loader is
    // destroyed with Menu while op is still in scope.
    Comp<Host>("Loader").onUpdate = [&](Host& h) {
        if (!op) op = h.world().scenes().LoadSceneAsync("Game");
    };
    world.Step(1.0f / 60);  // the requesting frame
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(world.scenes().loading());
    EXPECT_THAT(SceneNames(), ElementsAre("Menu", "Env"));
    EXPECT_TRUE(journal().empty());
    world.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    EXPECT_FALSE(title);
    EXPECT_FALSE(walls);
    EXPECT_EQ(world.FindPath("Title"), nullptr);
    EXPECT_EQ(&world.scenes().active(), world.scenes().Find("Game"));
    // Old scenes torn down before the new one wakes.
    EXPECT_THAT(journal(), ElementsAre("Music.OnDisable", "Music.OnDestroy", "Title.OnDisable", "Title.OnDestroy",
                                       "Walls.OnDisable", "Walls.OnDestroy", "Player.Awake", "Player.OnEnable"))
        << Join(journal());
    journal().clear();
    // The load completed at the end of the previous frame, after Awake and OnEnable, so Start
    // comes with this one.
    world.Step(1.0f / 60);
    EXPECT_THAT(journal(), ElementsAre("Player.Start"));
}

// A request made during Update needs a second Step to complete; made between frames, it is done
// after a single Step.
TEST_F(SceneLoads, ARequestBetweenFramesCompletesInTheNextOne) {
    auto op = world.scenes().LoadSceneAsync("Env", LoadMode::Additive);
    EXPECT_FALSE(op->isDone());
    world.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(SceneNames(), ElementsAre("Menu", "Env"));
    EXPECT_EQ(&world.scenes().active(), world.scenes().Find("Menu"));  // additive keeps the active scene
    EXPECT_NE(world.FindPath("Title"), nullptr);
    EXPECT_NE(world.FindPath("Walls"), nullptr);
}

TEST_F(SceneLoads, KeptObjectsSurviveSingleLoads) {
    GameObject& music = Obj("Music");
    Ref<GameObject> kept(&music);
    world.DontDestroyOnLoad(music);
    // Gives Title two Probes, which is why it counts twice in the total of 4 below.
    Obj("Title").AddComponent<Probe>();
    world.DontDestroyOnLoad(*world.FindPath("Title"));  // a root: kept too
    GameObject& child = world.CreateObject("Child");
    // The parent must be set before the DontDestroyOnLoad call: it is what makes Child a non-root
    // and gets it refused.
    child.transform().SetParent(&Obj("Loader").transform());
    world.DontDestroyOnLoad(child);  // not a root: refused with a warning
    EXPECT_TRUE(world.log().Contains("DontDestroyOnLoad only works for root objects", "warning"));
    journal().clear();
    // Two loads in a row show that being kept is not used up by the first one.
    for (const char* next : {"Game", "Env"}) {
        auto op = world.scenes().LoadSceneAsync(next);
        world.Run(2);
        ASSERT_TRUE(op->isDone()) << next;
    }
    EXPECT_TRUE(kept);
    EXPECT_TRUE(music.activeInHierarchy());
    EXPECT_EQ(world.FindObjectOfType<Probe>()->gameObject().name(), "Music");  // load order: kept first
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 4u);  // Music, Title x2, Walls
    // Music may not be disabled, destroyed or woken again by either load, so no journal line may
    // name it.
    for (const auto& l : journal()) EXPECT_THAT(l, ::testing::Not(HasSubstr("Music"))) << l;
    // Child was refused, so it went away with its parent when Menu was replaced.
    EXPECT_EQ(world.FindPath("Loader/Child"), nullptr);
}

TEST_F(SceneLoads, AFailedLoadLeavesTheLoadedScenesAsTheyWere) {
    struct Case { const char* name; const char* why; };
    // Reasons fall into three groups: the file cannot be read, its content is bad, or the name has
    // separators or dots or is empty.
    for (Case c : {Case{"Missing", "cannot be read"}, Case{"Broken", "unknown component type \"Nope\""},
                   Case{"Syntax", "line 1, column"}, Case{"../Outside", "not a plain name"},
                   Case{"sub/Menu", "not a plain name"}, Case{"..", "not a plain name"}, Case{"", "not a plain name"},
                   Case{"a\\b", "not a plain name"}}) {
        SCOPED_TRACE(c.name);
        auto op = world.scenes().LoadSceneAsync(c.name);
        world.Run(2);
        EXPECT_TRUE(op->isDone());
        EXPECT_THAT(op->error(), HasSubstr(c.why));
        EXPECT_THAT(SceneNames(), ElementsAre("Menu"));
        EXPECT_NE(world.FindPath("Title"), nullptr);
        // The same name through the immediate load must fail for the same reason, here given in a
        // list of errors.
        LoadResult now = world.scenes().LoadScene(c.name);
        EXPECT_FALSE(now);
        EXPECT_THAT(now.errors, ::testing::Contains(HasSubstr(c.why)));
    }
    // Checked once after all the cases: a load that tore down Menu before finding its fault would
    // leave OnDisable or OnDestroy lines here.
    EXPECT_TRUE(journal().empty()) << Join(journal());
    EXPECT_TRUE(world.log().Contains("could not be loaded", "error"));
}

// Both loads run at the end of the same frame, in the order requested. The second replaces the
// Game scene the first just made, so one Player is left.
TEST_F(SceneLoads, TwoRequestsInOneFrameBothComplete) {
    auto first = world.scenes().LoadSceneAsync("Game");
    auto second = world.scenes().LoadSceneAsync("Game");
    world.Step(1.0f / 60);
    EXPECT_TRUE(first->isDone() && second->isDone());
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_THAT(journal(), ::testing::Contains("Player.OnDestroy"));  // the first one, replaced by the second
}

TEST_F(SceneLoads, DelayedSceneLoadWaitsRealTimeThenLoads) {
    // This file has no "scene" key, yet the scene is listed as Splash, the name it was loaded by.
    dir.Write("scenes/Splash.json", R"({"objects": [{"name": "S", "components": [
        {"type": "DelayedSceneLoad", "scene": "Game", "realSeconds": 0.5}]}]})");
    ASSERT_TRUE(world.scenes().LoadScene("Splash"));
    world.time().SetTimeScale(0);  // real time: a paused game still leaves the splash
    world.Run(30);
    EXPECT_THAT(SceneNames(), ElementsAre("Splash"));
    world.Run(2);  // the wait ends in frame 30 + 1, the load completes a frame later
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    EXPECT_TRUE(world.log().Contains("Loading scene Game"));
}

TEST_F(SceneLoads, AStaticSlotOfAnUnloadedSceneTestsFalse) {
    // Held by reference, so an assignment through slot is seen by later StaticSlot calls on this
    // world.
    Ref<Probe>& slot = world.StaticSlot<Probe>();
    EXPECT_FALSE(slot);
    slot = &Comp<Probe>("Title");
    EXPECT_TRUE(world.StaticSlot<Probe>());
    {
        TypeRegistry other;
        RegisterTestTypes(other);
        World second(other);
        EXPECT_FALSE(second.StaticSlot<Probe>());  // one slot per world
    }
    world.scenes().LoadSceneAsync("Game");
    world.Run(2);
    // Nobody cleared the slot; it tests false because the Probe it refers to was destroyed with
    // Menu.
    EXPECT_FALSE(slot);
    EXPECT_TRUE(slot == nullptr);
    // The next lookup finds the new scene's instance.
    slot = world.FindObjectOfType<Probe>();
    EXPECT_EQ(slot->gameObject().name(), "Player");
}

}  // namespace
}  // namespace coretest
