// Frozen and dropped props, bowls and candles, wheels, the skinned-mesh freeze, model
// colliders, the frame-rate line, the coin burst and the scene checks of this folder.
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/util/addor_get_rigidbody.h"
#include "game/util/coins_counter_manager.h"
#include "game/util/fps.h"
#include "game/util/generate_colliders.h"
#include "game/util/rotate_tyres.h"
#include "game/util/skin_mesh_to_mesh.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameWorld;

// Runs the prop and utility components in small scenes and checks what they leave behind: bodies,
// colliders, copied meshes, wheel angles, text and spawned objects. Most tests load a scene from
// JSON text, step a number of frames or call the component directly, and then read the objects
// back. Timing matters throughout, since several components work from the distance or time of a
// single frame, and the expected values are worked out at 60 frames per second. The last test
// passes faulty scene data to the scene checks instead of running it.
TEST_F(GameWorld, FrozenPropsReuseTheirBodyAndFallOnceDropped) {
    Load(R"({ "scene": "T", "objects": [
      { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Vase", "transform": { "position": [0, 2, 0] },
        "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] }, { "type": "Rigidbody", "mass": 3 } ] },
      { "name": "Cup", "transform": { "position": [2, 2, 0] }, "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] } ] },
      { "name": "Shelf", "components": [ { "type": "AddorGetRigidbody", "Objects": [ { "ref": "Vase" }, { "ref": "Cup" } ] } ] } ] })");
    // Taken before the component has run, so that the comparison below shows the Vase's own body
    // being reused and not replaced by an equal one.
    engine::Rigidbody* own = Get<engine::Rigidbody>("Vase");
    int onTime = 0;
    Get<AddorGetRigidbody>("Shelf")->OnTimeEvent.AddListener([&] { ++onTime; });
    Frames(30);
    auto* shelf = Get<AddorGetRigidbody>("Shelf");
    // The bodies are listed in the order of Objects: the Vase's own body first, then the one added
    // to the Cup, which had none in the scene.
    ASSERT_EQ(shelf->rb.size(), 2u);
    EXPECT_EQ(shelf->rb[0].get(), own);
    EXPECT_EQ(Find("Vase")->GetComponents<engine::Rigidbody>().size(), 1u);
    EXPECT_EQ(shelf->rb[1].get(), Get<engine::Rigidbody>("Cup"));
    for (const auto& body : shelf->rb) {
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
    }
    // Half a second has passed in mid-air, so a Cup that was not frozen would be below its
    // starting height by now.
    EXPECT_FLOAT_EQ(Find("Cup")->transform().position().y, 2);

    shelf->SetRigidbody();
    for (const auto& body : shelf->rb) {
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(body->useGravity);
    }
    Seconds(2);
    // The floor is 1 thick and centred at -0.5, so its top lies at 0 and a resting box has its
    // centre at half its height: 0.1 for the Cup, 0.15 for the Vase.
    EXPECT_NEAR(Find("Cup")->transform().position().y, 0.1, 0.05);
    EXPECT_NEAR(Find("Vase")->transform().position().y, 0.15, 0.05);
}

TEST_F(GameWorld, OnlyTheFirstBowlKeepsItsColliderAndCandlesSwitchTogether) {
    Load(R"({ "scene": "T", "objects": [
      { "name": "B0", "components": [ { "type": "BoxCollider" } ] }, { "name": "B1", "components": [ { "type": "BoxCollider" } ] },
      { "name": "B2", "components": [ { "type": "BoxCollider" } ] },
      { "name": "Bowls", "components": [ { "type": "BowlsHandle", "bowls": [ { "ref": "B0" }, { "ref": "B1" }, { "ref": "B2" } ] } ] },
      { "name": "C0" }, { "name": "C1", "active": false },
      { "name": "Candles", "components": [ { "type": "CandlesLight", "CandlesObject": [ { "ref": "C0" }, { "ref": "C1" } ] } ] } ] })");
    Frames(1);
    EXPECT_TRUE(Get<engine::BoxCollider>("B0")->enabled());
    EXPECT_FALSE(Get<engine::BoxCollider>("B1")->enabled());
    EXPECT_FALSE(Get<engine::BoxCollider>("B2")->enabled());
    // The component is reached through its base class and the operation by its registered name,
    // the way wired calls in scene data find it.
    auto* candles = world.FindPath("Candles")->GetComponent<engine::Behaviour>();
    const engine::OpInfo* op = candles->type()->FindOp("ActiveCandles");
    ASSERT_TRUE(op);
    op->call(*candles, engine::Value(true));
    // C0 starts active and C1 inactive, so a toggle would leave them different. Both being on
    // shows that the value is set, not flipped.
    EXPECT_TRUE(Find("C0")->activeSelf() && Find("C1")->activeSelf());
    op->call(*candles, engine::Value(false));
    EXPECT_FALSE(Find("C0")->activeSelf() || Find("C1")->activeSelf());
}

// Wheel turn, degrees about its own x axis, from its local rotation.
float Turn(const engine::GameObject& wheel) {
    // A turn of a degrees about x takes forward (0, 0, 1) to (0, -sin a, cos a), so atan2 of -y
    // and z gives a back with its sign. The result lies between -180 and 180; the angles in the
    // test below stay inside that range.
    const engine::Vec3 f = wheel.transform().localRotation() * engine::math::kForward;
    return std::atan2(-f.y, f.z) * engine::math::kRad2Deg;
}

TEST_F(GameWorld, WheelsTurnWithTheSignedDistanceAndStandStillWhilePaused) {
    Load(R"({ "scene": "T", "objects": [ { "name": "Cart", "transform": { "rotation": [0, 90, 0] },
        "components": [ { "type": "RotateTyres", "Wheels": [ { "ref": "Cart/Wheel" } ], "Speed": 100 } ],
        "children": [ { "name": "Wheel" } ] } ] })");
    engine::GameObject& cart = *Find("Cart");
    engine::GameObject& wheel = *Find("Cart/Wheel");
    Frames(5);
    EXPECT_FLOAT_EQ(Turn(wheel), 0);  // standing at the origin: nothing to measure

    // Cart faces +x. 0.1 units a frame at 60 fps is 6 units/s; 0.02 s x 100 x 0.1 x 6 = 1.2 degrees a frame.
    for (int i = 0; i < 5; ++i) {
        // The step is given along the world's x axis, which is the cart's forward direction after
        // its 90 degree turn.
        cart.transform().Translate({0.1f, 0, 0}, true);
        Frames(1);
    }
    // Five frames at 1.2 degrees each.
    EXPECT_NEAR(Turn(wheel), 6, 1e-3);
    for (int i = 0; i < 10; ++i) {
        cart.transform().Translate({-0.1f, 0, 0}, true);
        Frames(1);
    }
    // Ten frames backwards take off 12 degrees, from 6 to -6; a component that ignored direction
    // would have reached 18.
    EXPECT_NEAR(Turn(wheel), -6, 1e-3);

    world.time().SetTimeScale(0);
    // Moving while the clock stands still must not turn the wheel, yet the distance is not
    // forgotten: it remains to be measured once time runs again.
    cart.transform().Translate({1, 0, 0}, true);
    Frames(3);
    EXPECT_NEAR(Turn(wheel), -6, 1e-3);
    world.time().SetTimeScale(1);
    Frames(1);  // the paused move is measured now, in one frame: 1 unit in 1/60 s
    // The distance enters twice, once as length and once as speed, so a step ten times as long
    // turns the wheel a hundred times as far: 0.02 x 100 x 1 x 60 = 120 degrees instead of 1.2.
    // From -6 that gives 114.
    EXPECT_NEAR(Turn(wheel), -6 + 0.02f * 100 * 1 * 60, 1e-2);
}

TEST_F(GameWorld, SkinnedMeshFreezesIntoAStaticCopyAndTheComponentGoes) {
    Load(
        R"({ "scene": "T", "objects": [ { "name": "Body", "transform": { "position": [1, 2, 3], "rotation": [0, 45, 0] },
        "components": [ { "type": "SkinnedMeshRenderer", "mesh": "Cube", "poseScale": [2, 1, 1], "materials": ["Skin"] },
                        { "type": "SkinMeshToMesh", "skinmesh": { "ref": "Body" } } ] } ] })");
    Get<SkinMeshToMesh>("Body")->Convert();
    // Convert removes its own component before it returns, with no frame in between, while the
    // skinned renderer stays on the object.
    EXPECT_FALSE(Get<SkinMeshToMesh>("Body"));
    EXPECT_TRUE(Get<engine::SkinnedMeshRenderer>("Body"));
    engine::GameObject* copy = Find("SkinMeshToMesh");
    ASSERT_TRUE(copy);
    // The copy sits at the top level of the scene, so it has to carry the Body's position and
    // rotation itself.
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NEAR(glm::distance(copy->transform().position(), engine::Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 45, 1e-3);
    auto* r = copy->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r);
    auto mesh = r->sharedMesh();
    ASSERT_TRUE(mesh);
    // The bounds are those of the mesh, not of the placed object, so a width of 2 shows that the
    // pose's x scale was baked into the vertices.
    EXPECT_NEAR(mesh->bounds().size().x, 2, 1e-5);
    ASSERT_EQ(r->materialCount(), 1u);
    // The copy shares the very same material object, so a later change to it shows on both.
    EXPECT_EQ(r->sharedMaterial(), Get<engine::SkinnedMeshRenderer>("Body")->sharedMaterial());
}

TEST_F(GameWorld, ModelCollidersAreAddedOnceWhereMissingAndRemovedAll) {
    Load(R"({ "scene": "T", "objects": [
      { "name": "Model", "components": [ { "type": "GenerateColliders" } ], "children": [
        { "name": "Boxed", "components": [ { "type": "MeshRenderer", "mesh": "Cube" }, { "type": "BoxCollider" } ] },
        { "name": "Bare", "components": [ { "type": "MeshRenderer", "mesh": "Sphere" } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "MeshRenderer", "mesh": "Cube" } ] },
        { "name": "Plain" } ] },
      { "name": "Walls", "components": [ { "type": "GenerateColliders" } ], "children": [
        { "name": "Double", "components": [ { "type": "BoxCollider" }, { "type": "SphereCollider" } ] } ] } ] })");
    // Scene wiring calling the operation twice: the second call finds no component.
    engine::EventList twice;
    // Each call is resolved while the component still exists. The first one removes it, so the
    // second has a valid operation but nothing left to run it on, and must pass without effect.
    // The name given to FindOp has to match the registered spelling exactly.
    for (int i = 0; i < 2; ++i) {
        engine::WiredCall call;
        call.target = Find("Model");
        call.component = world.types().find("GenerateColliders");
        call.op = call.component->FindOp("GanerateColliders");
        twice.calls.push_back(call);
    }
    twice.Invoke();
    EXPECT_FALSE(Get<GenerateColliders>("Model"));
    // Boxed already had a collider, so it gets no second one of either kind.
    EXPECT_EQ(Find("Model/Boxed")->GetComponents<engine::Collider>().size(), 1u);
    EXPECT_FALSE(Get<engine::MeshCollider>("Model/Boxed"));
    auto* added = Get<engine::MeshCollider>("Model/Bare");
    ASSERT_TRUE(added);
    ASSERT_TRUE(added->triangles());
    // A cube needs 12 triangles, or 36 indices, so more than 100 rules it out.
    EXPECT_GT(added->triangles()->indices.size(), 100u);  // the sphere's, not the default cube's
    EXPECT_FALSE(Get<engine::Collider>("Model/Hidden"));
    int lines = 0;
    // The comparison yields 0 or 1, so the sum counts matching log entries. A total of one covers
    // both calls and all the children.
    for (const auto& e : world.log().entries()) lines += e.text.rfind("Add MeshCollider To Object Named ", 0) == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Logged("Add MeshCollider To Object Named Bare"));

    Get<GenerateColliders>("Walls")->RemoveColliders();
    // Asking for the base class finds a collider of any kind, so both the box and the sphere must
    // be gone.
    EXPECT_FALSE(Get<engine::Collider>("Walls/Double"));
    EXPECT_FALSE(Get<GenerateColliders>("Walls"));
}

TEST_F(GameWorld, AnEditingCameraIsGoneByTheEndOfTheFirstFrame) {
    Load(
        R"({ "scene": "T", "objects": [ { "name": "EditCam", "components": [ { "type": "Camera" }, { "type": "DestroyCamera" } ] },
                                         { "name": "Stays" } ] })");
    Frames(1);
    EXPECT_FALSE(Find("EditCam"));
    EXPECT_TRUE(Find("Stays"));
}

TEST(FpsLine, RoundsTheRateHalfToEvenAndShowsInfinityForAStoppedClock) {
    EXPECT_EQ(FPS::Line(1.0f / 60.0f), "FPS: 60");
    EXPECT_EQ(FPS::Line(1.0f / 45.0f), "FPS: 45");
    EXPECT_EQ(FPS::Line(2.0f), "FPS: 0");  // 0.5 goes to the even neighbour
    EXPECT_EQ(FPS::Line(0.4f), "FPS: 2");  // 2.5 (as near as a float gets) goes to 2
    // Dividing by a zero frame time gives floating-point infinity, which is printed as it is and
    // not treated as an error.
    EXPECT_EQ(FPS::Line(0.0f), "FPS: inf");
}

TEST_F(GameWorld, FpsLineFollowsTheFrameTimeAndOutlivesSceneLoads) {
    Load(
        R"({ "scene": "T", "objects": [ { "name": "Fps", "components": [ { "type": "FPS", "fpsText": { "ref": "Fps/Text" } } ],
        "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] } ] })");
    engine::Text* text = Get<engine::Text>("Fps/Text");
    world.Run(2, 1.0f / 60.0f);
    EXPECT_EQ(text->text, "FPS: 60");
    // A single frame at the new rate is enough to change the line: it shows the latest frame and
    // no average over earlier ones.
    world.Run(1, 1.0f / 45.0f);
    EXPECT_EQ(text->text, "FPS: 45");
    // The line works from scaled time, so pausing the game brings its frame time to zero although
    // real frames still go by.
    world.time().SetTimeScale(0);
    world.Run(1, 1.0f / 60.0f);
    EXPECT_EQ(text->text, "FPS: inf");
    Load(R"({ "scene": "Other", "objects": [] })");
    EXPECT_TRUE(Find("Fps"));
}

TEST_F(GameWorld, CoinBurstSpawnsEveryFifteenHundredthsAndClearsAfterArrival) {
    // The case without coins runs first; the second pass loads its scene over that one.
    for (int count : {0, 10}) {
        SCOPED_TRACE(count);
        Load(
            R"({ "scene": "T", "objects": [ { "name": "Start" }, { "name": "End", "transform": { "position": [0, 300, 0] } },
          { "name": "Coin", "transform": { "position": [0, -1000, 0] } },
          { "name": "Coins", "components": [ { "type": "CoinsCounterManager", "CoinsStartPos": { "ref": "Start" },
              "CoinsEndPos": { "ref": "End" }, "CoinsPrefab": { "ref": "Coin" }, "easetype": "Linear",
              "MaxCoinsCount": )" +
            std::to_string(count) + " } ] } ] }");
        Frames(1);
        engine::Transform& start = Find("Start")->transform();
        Get<CoinsCounterManager>("Coins")->AnimateStars();
        // Coins come and go in the same frames later on: each new one is marked when first seen.
        std::vector<double> spawned;
        // Counting children would miss coins. One lives 0.7 + 0.5 = 1.2 s and the last appears
        // 1.35 s after the first, so early ones are gone before the burst is complete. The tag
        // marks those already counted.
        auto markNew = [&] {
            for (int i = 0; i < start.childCount(); ++i) {
                engine::GameObject& coin = start.GetChild(i)->gameObject();
                if (coin.CompareTag("Seen")) continue;
                coin.SetTag("Seen");
                spawned.push_back(world.time().time());
            }
        };
        // Catches coins spawned by the AnimateStars call itself, before the clock moves on.
        markNew();
        for (int f = 0; f < 120; ++f) {
            Frames(1);
            markNew();
        }
        ASSERT_EQ(spawned.size(), size_t(count));
        // With no coins, front and back below would read from an empty list.
        if (count == 0) continue;
        // Ten coins have nine gaps of 0.15 s, which makes 1.35 s. Spawns are seen at whole frames,
        // hence a tolerance of one frame.
        EXPECT_NEAR(spawned.back() - spawned.front(), 1.35, 1.0 / 60 + 1e-6);
        for (int i = 0; i < start.childCount(); ++i) {
            // The 120 frames cover 2 s, so the later coins are still on their way. Positions are
            // relative to Start; height is left out because the coins travel along it.
            const engine::Vec3 p = start.GetChild(i)->localPosition();
            EXPECT_LE(std::abs(p.x), 100.0f);
            EXPECT_LE(std::abs(p.z), 1e-4f);
        }
        // The last coin flies 0.7 s and goes 0.5 s after it arrives.
        Seconds(0.7 + 0.5 + 0.1);
        EXPECT_EQ(start.childCount(), 0);
    }
}

TEST_F(GameWorld, SceneChecksReportEmptyPropEntriesAndNoBowls) {
    const auto errors = testing::CheckSceneText(world, R"({ "scene": "T", "objects": [
      { "name": "Shelf", "components": [ { "type": "AddorGetRigidbody", "Objects": [ null ] } ] },
      { "name": "Bowls", "components": [ { "type": "BowlsHandle" } ] } ] })");
    // Exactly two messages are required before the list is indexed: each object contributes one,
    // in scene order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("test.json: Shelf: AddorGetRigidbody.Objects[0] names no object", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("test.json: Bowls: BowlsHandle has no bowls", 0), 0u) << errors[1];
}

}  // namespace
}  // namespace game
