// The scene-singleton rule: lookup, creation when absent, first-wins
// registration, the per-world slot, a destroyed instance after a scene change,
// and the audio manager surviving loads.
#include <memory>

#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

#include "frame_scene.h"
#include "game/sound_light/audio_manager.h"

namespace game {
namespace {

using testing::GameWorld;

// Asks for the game manager from its own creation step, before the manager's
// has run.
class AskEarly : public engine::Behaviour {
public:
    engine::Ref<GameManager> seen;
    bool recordedBefore = false;
    void Awake() override {
        recordedBefore = GameManager::Stored(world()) != nullptr;
        seen = GameManager::Instance(world());
    }
    static void Describe(engine::TypeBuilder<AskEarly>&) {}
};

const engine::TypeRegistry& TypesWithAskEarly() {
    static const engine::TypeRegistry* types = [] {
        auto* t = new engine::TypeRegistry();
        engine::registerEngineTypes(*t);
        game::registerGameTypes(*t);
        t->add<AskEarly>("AskEarly");
        return t;
    }();
    return *types;
}

constexpr const char* kTwoManagers = R"({
  "scene": "Two",
  "objects": [
    { "name": "Hidden", "active": false, "components": [ { "type": "GameManager" } ] },
    { "name": "First", "components": [ { "type": "GameManager" } ] },
    { "name": "Second", "components": [ { "type": "GameManager" } ] }
  ]
})";

TEST_F(GameWorld, FirstCreatedWinsAndALaterOneKeepsRunningUnreturned) {
    Load(kTwoManagers);
    auto* first = Get<GameManager>("First");
    auto* second = Get<GameManager>("Second");
    // The inactive one was never created, so it is neither recorded nor found.
    EXPECT_EQ(GameManager::Stored(world), first);
    EXPECT_EQ(GameManager::Instance(world), first);
    EXPECT_EQ(GameManager::Existing(world), first);

    // The second one still gets its frame step.
    int ticks = 0;
    second->m_TickUpdate.push_back([&] { ++ticks; });
    Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(GameManager::Instance(world), first);

    // Once the first is destroyed, the next access finds the second; the hidden
    // one, created later, sees a live instance and does not take over.
    world.Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(GameManager::Stored(world), nullptr);
    EXPECT_EQ(GameManager::Instance(world), second);
    Find("Hidden")->SetActive(true);
    EXPECT_EQ(GameManager::Instance(world), second);

    // With no live instance recorded, the next one created records itself.
    world.Destroy(second->gameObject());
    Frames(1);
    world.CreateObject("Late").AddComponent<GameManager>();
    EXPECT_EQ(&GameManager::Stored(world)->gameObject(), Find("Late"));
}

TEST_F(GameWorld, AccessInASceneWithoutTheManagerCreatesABlankOneExistingNeverDoes) {
    Load(
        R"({ "scene": "Empty", "objects": [ { "name": "Hidden", "active": false, "components": [ { "type": "UIManager" } ] } ] })");
    // Inactive objects are not searched.
    EXPECT_EQ(UIManager::Existing(world), nullptr);
    EXPECT_EQ(UIManager::Stored(world), nullptr);

    UIManager* made = UIManager::Instance(world);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(&made->gameObject(), Find("Hidden"));
    EXPECT_EQ(made->gameObject().name(), "New Game Object");
    EXPECT_FALSE(made->missionCompletePanel);
    EXPECT_EQ(UIManager::Instance(world), made);
    EXPECT_EQ(UIManager::Existing(world), made);
}

TEST_F(GameWorld, AfterASceneChangeTheDestroyedInstanceCountsAsEmpty) {
    Load(R"({ "scene": "A", "objects": [ { "name": "GM", "components": [ { "type": "GameManager" } ] } ] })");
    engine::Ref<GameManager> old = GameManager::Instance(world);
    ASSERT_TRUE(old);

    Load(
        R"({ "scene": "B", "objects": [ { "name": "Other" }, { "name": "GM", "components": [ { "type": "GameManager" } ] } ] })");
    EXPECT_FALSE(old);
    GameManager* now = GameManager::Instance(world);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(&now->gameObject(), Find("GM"));
    EXPECT_EQ(now->gameObject().scene()->name(), "B");

    // A scene without one: the liveness test says none, the access makes one.
    Load(R"({ "scene": "C", "objects": [ { "name": "Other" } ] })");
    EXPECT_EQ(GameManager::Existing(world), nullptr);
    EXPECT_NE(GameManager::Instance(world), nullptr);
}

TEST(SingletonSlots, AccessBeforeTheManagersCreationStepFindsAndRecordsIt) {
    engine::World w(TypesWithAskEarly(), 1);
    ASSERT_TRUE(w.scenes()
                    .LoadSceneFromText(R"({ "scene": "S", "objects": [
        { "name": "Asker", "components": [ { "type": "AskEarly" } ] },
        { "name": "GM", "components": [ { "type": "GameManager" } ] } ] })",
                                       "s.json")
                    .scene);
    auto* asker = w.FindPath("Asker")->GetComponent<AskEarly>();
    GameManager* gm = w.FindPath("GM")->GetComponent<GameManager>();
    EXPECT_FALSE(asker->recordedBefore);
    // Found, not created: the manager's own step later saw itself recorded and
    // changed nothing.
    EXPECT_EQ(asker->seen.get(), gm);
    EXPECT_EQ(GameManager::Stored(w), gm);
    EXPECT_EQ(w.FindObjectsOfType<GameManager>().size(), 1u);
}

TEST(SingletonSlots, EachWorldHasItsOwnInstance) {
    const char* scene =
        R"({ "scene": "S", "objects": [ { "name": "GM", "components": [ { "type": "GameManager" } ] } ] })";
    engine::World a(testing::GameTypes(), 1), b(testing::GameTypes(), 1);
    ASSERT_TRUE(a.scenes().LoadSceneFromText(scene, "a.json").scene);
    EXPECT_EQ(GameManager::Stored(b), nullptr);
    ASSERT_TRUE(b.scenes().LoadSceneFromText(scene, "b.json").scene);
    GameManager* ga = GameManager::Instance(a);
    GameManager* gb = GameManager::Instance(b);
    ASSERT_TRUE(ga && gb);
    EXPECT_NE(ga, gb);
    EXPECT_EQ(&ga->world(), &a);
    EXPECT_EQ(&gb->world(), &b);
}

TEST_F(GameWorld, AudioManagersSurviveLoadsAndOnlyTheFirstIsTheInstance) {
    const char* withAudio =
        R"({ "scene": "S", "objects": [ { "name": "Audio", "components": [ { "type": "AudioManager" } ] } ] })";
    Load(withAudio);
    engine::Ref<AudioManager> first = AudioManager::Instance(world);
    ASSERT_TRUE(first);

    Load(withAudio);  // the same scene again brings a second manager
    Frames(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(AudioManager::Instance(world), first.get());
    std::vector<AudioManager*> all = world.FindObjectsOfType<AudioManager>();
    ASSERT_EQ(all.size(), 2u);
    engine::Ref<AudioManager> second = all[0] == first.get() ? all[1] : all[0];

    // Both are kept: a third load destroys neither.
    Load(R"({ "scene": "T", "objects": [] })");
    Frames(1);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(AudioManager::Instance(world), first.get());
}

}  // namespace
}  // namespace game
