// The AI population: templates copied to free spawn points, the warning when nothing could
// spawn, the spawn points taken from an activity with AI, and CountAi's completion rule.
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "game/ai/ai_manager.h"
#include "game/level/activity_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// Loads a small scene for each case, lets an AiManager run in simulated time or calls it directly,
// then reads its fields, the children under the spawn points, the log and the saved settings. Open
// builds the scene text from its arguments and returns a manager that belongs to the scene just
// loaded. A test that wants the activity's spawn points must first let just over a second pass,
// because until then the manager still holds its own one-entry list. The last test skips Open and
// checks scene text for bad templates instead.
class AiManagerTest : public testing::GameWorld {
protected:
    // Activity A0 (level 0, chosen) offers spawn points P0..P2; `occupied` spawn points already
    // hold a child. The manager's own list names only Q0 until AssignRef replaces it.
    AiManager* Open(bool isAi, int maxCount, int maxCustomer, int occupied = 0) {
        // Each pass adds one object, with a comma in front from the second on. With i = 1 and
        // occupied = 2 it yields P1 at position [2, 0, 5] holding a child named Taken; with i = 2
        // the children part is left out.
        std::string spawns;
        for (int i = 0; i < 3; ++i)
            spawns += std::string(i ? ", " : "") + R"({ "name": "P)" + std::to_string(i) +
                      R"(", "transform": { "position": [)" + std::to_string(2 * i) + R"(, 0, 5] })" +
                      (i < occupied ? R"(, "children": [ { "name": "Taken" } ])" : "") + " }";
        // Guest is offset by 1 on z from its parent and Other is not, so a copy's local position
        // shows whether its own template's pose was kept.
        Load(R"({ "scene": "Ai", "objects": [
          { "name": "Player", "tag": "Player" },
          { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
          { "name": "Templates", "transform": { "position": [0, -50, 0] }, "children": [
            { "name": "Guest", "transform": { "position": [0, 0, 1] }, "components": [ { "type": "NavMeshAgent" }, { "type": "AiCharacter" } ] },
            { "name": "Other", "components": [ { "type": "NavMeshAgent" }, { "type": "AiCharacter" } ] } ] },
          { "name": "Spawns", "children": [ )" +
             spawns + R"(, { "name": "Q0" } ] },
          { "name": "A0", "components": [ { "type": "Activity", "isAi": )" +
             (isAi ? "true" : "false") + R"( },
              { "type": "AiSpawnPositions", "SpawnTransforms": [ { "ref": "Spawns/P0" }, { "ref": "Spawns/P1" }, { "ref": "Spawns/P2" } ] } ] },
          { "name": "Activities", "components": [ { "type": "ActivityManager",
              "Activities": [ { "LevelIndex": 0, "Activity": { "ref": "A0" } } ] } ] },
          { "name": "AiManager", "components": [ { "type": "AiManager",
              "AICharacters": [ { "ref": "Templates/Guest" }, { "ref": "Templates/Other" } ],
              "AiSpwanTrans": [ { "ref": "Spawns/Q0" } ],
              "MaxAiCount": )" +
             std::to_string(maxCount) + R"(, "MaxAiCustomer": )" + std::to_string(maxCustomer) + " } ] } ] }");
        Frames(1);
        return Get<AiManager>("AiManager");
    }
    int Children(const std::string& path) { return Find(path)->transform().childCount(); }
};

TEST_F(AiManagerTest, AnActivityWithAiLendsItsSpawnPointsAfterOneSecond) {
    // A0 carries AiSpawnPositions in both passes, so the isAi flag alone decides whether its
    // points replace Q0.
    for (bool isAi : {true, false}) {
        SCOPED_TRACE(isAi);
        AiManager* ai = Open(isAi, 4, 2);
        // 0.9 s and then 0.2 s more bracket the one-second delay: nothing may have changed before
        // it, and the result must be in place after it.
        Seconds(0.9);
        EXPECT_FALSE(ai->IsAi);
        ASSERT_EQ(ai->AiSpwanTrans.size(), 1u);
        Seconds(0.2);
        EXPECT_EQ(ai->IsAi, isAi);
        ASSERT_EQ(ai->AiSpwanTrans.size(), isAi ? 3u : 1u);
        EXPECT_EQ(ai->AiSpwanTrans[0].get(), &Find(isAi ? "Spawns/P0" : "Spawns/Q0")->transform());
    }
}

TEST_F(AiManagerTest, CopiesGoToFreeSpawnPointsOnlyIdleAndOneIsPickedActive) {
    AiManager* ai = Open(true, 50, 2);  // up to 49 attempts over three points
    Seconds(1.1);
    // One call need not fill the three points, so calls repeat until it has happened, ten at the
    // most.
    for (int call = 0; call < 10 && ai->spawned().size() < 3; ++call) ai->SpawnAiCharacter();
    ai->SpawnAiCharacter();  // every point taken now
    ASSERT_EQ(ai->spawned().size(), 3u);
    // A set drops duplicates, so a size of 3 below proves that no two copies share a spawn point.
    std::set<const engine::Transform*> parents;
    for (const auto& c : ai->spawned()) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->currentState, AIState::Idle);
        parents.insert(c->transform().parent());
        // The template's pose is kept relative to the spawn point.
        const std::string& name = c->gameObject().name();
        ASSERT_TRUE(name == "Guest(Clone)" || name == "Other(Clone)") << name;
        EXPECT_EQ(c->transform().localPosition(), engine::Vec3(0, 0, name == "Guest(Clone)" ? 1 : 0));
    }
    EXPECT_EQ(parents.size(), 3u);
    // Exactly one child each also shows that the extra call added nothing to a taken point.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Children("Spawns/P" + std::to_string(i)), 1);
    bool listed = false;
    for (const auto& c : ai->spawned()) listed |= c.get() == ai->ActiveAiForOrder.get();
    EXPECT_TRUE(listed);
    EXPECT_FALSE(Logged(AiManager::kNothingSpawned));
    // Two more frames give the copies a chance to act; a logged state change would mean they were
    // not left idle.
    Frames(2);
    EXPECT_FALSE(Logged("State changed to"));
}

TEST_F(AiManagerTest, EveryPointTakenSpawnsNothingAndWarnsOnlyIfNothingEverSpawned) {
    // With occupied = 3 each point already has a child before the first call, so there is nowhere
    // to spawn.
    AiManager* ai = Open(true, 10, 2, 3);
    Seconds(1.1);
    ai->SpawnAiCharacter();
    EXPECT_TRUE(ai->spawned().empty());
    EXPECT_TRUE(Logged(AiManager::kNothingSpawned));
    EXPECT_FALSE(ai->ActiveAiForOrder);

    // Once something has spawned, a call that finds every point taken stays quiet.
    AiManager* again = Open(true, 10, 2, 2);
    Seconds(1.1);
    // Clearing the log keeps a warning from the first half from failing the last log check.
    world.log().Clear();
    again->SpawnAiCharacter();
    // P2 is the one free point, so one copy is the limit. The assert also guards the index into
    // spawned() below.
    ASSERT_EQ(again->spawned().size(), 1u);
    again->SpawnAiCharacter();
    EXPECT_EQ(again->spawned().size(), 1u);
    EXPECT_FALSE(Logged(AiManager::kNothingSpawned));
    EXPECT_EQ(again->ActiveAiForOrder.get(), again->spawned()[0].get());
}

TEST_F(AiManagerTest, CountAiCompletesOnlyOnceTheCountReachesMaxAiCount) {
    struct Case {
        int maxCount, maxCustomer, calls;
        bool completes;
    };
    // In the first case the count stops at 2, short of 3. Three calls with 3 and 3 bring the count
    // to 3 without completing; the fourth call completes. In the last case the count passes 2 and
    // goes on to 5, and the level is completed.
    for (const Case c : {Case{3, 2, 10, false}, Case{3, 3, 3, false}, Case{3, 3, 4, true}, Case{2, 5, 6, true}}) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>{c.maxCount, c.maxCustomer, c.calls}));
        AiManager* ai = Open(true, c.maxCount, c.maxCustomer);
        for (int i = 0; i < c.calls; ++i) ai->CountAi();
        EXPECT_EQ(ai->count, std::min(c.calls, c.maxCustomer));
        // Completing level 0, the highest unlocked, unlocks level 1 at once.
        EXPECT_EQ(world.settings().GetInt("UnlockLevel", 0), c.completes ? 1 : 0);
        // Two cases in a row complete the level, so a key left behind would let the second pass
        // without doing anything.
        world.settings().DeleteKey("UnlockLevel");
    }
}

TEST_F(AiManagerTest, SceneCheckReportsATemplateWithoutAnAiCharacter) {
    // The list holds one object of the wrong kind and one null, and each must be reported under
    // its own index, in list order.
    const auto errors = testing::CheckSceneText(world, R"({ "scene": "T", "objects": [
      { "name": "Prop" },
      { "name": "AiManager", "components": [ { "type": "AiManager", "AICharacters": [ { "ref": "Prop" }, null ] } ] } ] })");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "test.json: AiManager: AiManager.AICharacters[0] (Prop) has no AiCharacter to spawn");
    EXPECT_EQ(errors[1], "test.json: AiManager: AiManager.AICharacters[1] names no template");
}

}  // namespace
}  // namespace game
