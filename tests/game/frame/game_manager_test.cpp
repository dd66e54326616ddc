// The game manager: what it takes from the settings store on start, the tick
// lists, placing the player and the antagonist, and the control switch.
#include "engine/character/first_person_controller.h"
#include "engine/core/math.h"
#include "frame_scene.h"

namespace game {
namespace {

using testing::FrameTest;

// Has no activity manager, so nothing but the test moves the player or changes the controller.
// Turned differs from both the Player and Vessa in position and yaw, which makes a placement
// visible in each value checked.
constexpr const char* kScene = R"({
  "scene": "GM",
  "objects": [
    { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
    { "name": "Player", "transform": { "position": [0, 1, 0] },
      "components": [ { "type": "CharacterController", "height": 2, "radius": 0.3 }, { "type": "FirstPersonController" } ] },
    { "name": "Vessa", "transform": { "position": [5, 0, 5] } },
    { "name": "Turned", "transform": { "position": [3, 1, -2], "rotation": [0, 90, 0] } },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" }, "AI_Vessa": { "ref": "Vessa" } } ] }
  ]
})";

TEST_F(FrameTest, StartTakesTheControllerTheStoredSensitivityAndTheFrameRate) {
    struct Case {
        bool stored;
        float value;
        float expected;
    };
    // The unstored case expects 0: a missing key overwrites the controller's sensitivity with 0.
    // The values 3.5 and 0.25 lie on both sides of 1 and must arrive unchanged.
    for (const Case& c : {Case{false, 0, 0.0f}, Case{true, 3.5f, 3.5f}, Case{true, 0.25f, 0.25f}}) {
        // The store is read at start, so each case needs a new world with its key set before
        // loading.
        engine::World w(testing::GameTypes(), 1);
        if (c.stored) w.settings().SetFloat("Senstivity", c.value);
        ASSERT_TRUE(w.scenes().LoadSceneFromText(kScene, "gm.json").scene);
        w.Run(1);
        auto* gm = GameManager::Existing(w);
        auto* body = w.FindPath("Player")->GetComponent<engine::FirstPersonController>();
        ASSERT_TRUE(gm && body);
        EXPECT_EQ(gm->_playerConroller.get(), body);
        EXPECT_FLOAT_EQ(body->lookSensitivity(), c.expected) << "stored " << c.stored;
        EXPECT_EQ(w.application().targetFrameRate(), 60);
        // Reading the store writes nothing.
        EXPECT_EQ(w.settings().HasKey("Senstivity"), c.stored);
    }
}

TEST_F(FrameTest, TickListsRunEveryCallbackOncePerFrameAndPerPhysicsStepInOrder) {
    Load(kScene);
    auto* gm = Get<GameManager>("GameManager");
    std::string order;
    int fixed = 0;
    gm->m_TickUpdate.push_back([&] { order += "a"; });
    gm->m_TickUpdate.push_back([&] { order += "b"; });
    gm->m_FixedTickUpdate.push_back([&] { ++fixed; });
    // A frame need not hold exactly one physics step, so the expected count is the difference in
    // the world's own step counter.
    const auto stepsBefore = world.fixedStepCount();
    Frames(3);
    EXPECT_EQ(order, "ababab");
    EXPECT_EQ(fixed, int(world.fixedStepCount() - stepsBefore));
    // Without this, a run with no physics steps at all would pass as 0 == 0.
    EXPECT_GT(fixed, 0);
}

TEST_F(FrameTest, PlacingTakesPositionAndRotationAndTheControlSwitchReachesTheController) {
    Load(kScene);
    // Lets the manager start and pick up the player's controller before it is asked to move or
    // switch it.
    Frames(1);
    auto* gm = Get<GameManager>("GameManager");
    engine::Transform& turned = Find("Turned")->transform();
    gm->SetPlayerPos(&turned);
    Frames(5);  // the controller's own steps must not undo the turn
    const engine::Transform& p = Find("Player")->transform();
    EXPECT_NEAR(p.position().x, 3, 1e-3);
    EXPECT_NEAR(p.position().z, -2, 1e-3);
    EXPECT_NEAR(p.eulerAngles().y, 90, 1e-2);

    // Checked without running a frame: the antagonist is placed within the call.
    gm->SetVessaPos(&turned);
    EXPECT_NEAR(Find("Vessa")->transform().position().x, 3, 1e-4);
    EXPECT_NEAR(Find("Vessa")->transform().eulerAngles().y, 90, 1e-2);

    auto* body = Get<engine::FirstPersonController>("Player");
    // Switched off and on again, so neither result can be just the controller's initial value.
    gm->PlayerControles(false);
    EXPECT_FALSE(body->canControl);
    gm->PlayerControles(true);
    EXPECT_TRUE(body->canControl);
    // A missing target changes nothing.
    gm->SetPlayerPos(nullptr);
    // `p` refers to the live transform, so this reads the position after the null call and not an
    // earlier copy.
    EXPECT_NEAR(p.position().x, 3, 1e-3);
}

}  // namespace
}  // namespace game
