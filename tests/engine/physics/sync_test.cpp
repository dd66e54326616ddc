// Keeping the physics world in step with what changed, and only that: colliders follow their
// transforms and their parents', shape fields set by code take effect, and a character at rest
// notices when the world around it changes.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class SyncTest : public PhysicsTest {
protected:
    // What a downward ray from above `x` (at z = 0) hits first, or "".
    std::string Below(float x) {
        auto hit = physics().Raycast({x, 10, 0}, {0, -1, 0}, 20);
        return hit ? hit->gameObject()->name() : "";
    }
};

TEST_F(SyncTest, AStaticColliderMovedByCodeIsFoundWhereItWent) {
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Frames(3);  // settled: nothing looks at it any more while it stands still
    ASSERT_EQ(Below(0), "Crate");

    crate.transform().SetPosition({5, 0.5f, 0});
    Frames(1);  // the next frame's first query sees the move
    EXPECT_EQ(Below(0), "");
    EXPECT_EQ(Below(5), "Crate");

    // Within the same frame it takes SyncTransforms, as documented.
    crate.transform().SetPosition({-5, 0.5f, 0});
    physics().SyncTransforms();
    EXPECT_EQ(Below(5), "");
    EXPECT_EQ(Below(-5), "Crate");
}

TEST_F(SyncTest, CollidersFollowAMovedOrTurnedAncestor) {
    GameObject& house = world.CreateObject("House");
    GameObject& room = world.CreateObject("Room");
    room.transform().SetParent(&house.transform(), false);
    GameObject& shelf = Box("Shelf", {2, 0.5f, 0}, {1, 1, 1}, 0, &room);
    Frames(3);
    ASSERT_EQ(Below(2), "Shelf");

    struct Case { const char* what; std::function<void()> change; float x; };
    const Case cases[] = {
        {"grandparent moved", [&] { house.transform().SetPosition({3, 0, 0}); }, 5},
        {"parent turned half round", [&] { room.transform().SetLocalEulerAngles({0, 180, 0}); }, 1},
        {"grandparent scaled", [&] { house.transform().SetLocalScale({2, 1, 1}); }, -1},
        {"re-parented to the world", [&] { shelf.transform().SetParent(nullptr, false); }, 2},
    };
    // Each change adds to the ones before: the house at x 3, the room turned, the house stretched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Frames(1);
        EXPECT_EQ(Below(c.x), "Shelf");
    }
}

TEST_F(SyncTest, ShapeFieldsSetByCodeTakeEffectLongAfterTheColliderCameIn) {
    GameObject& plank = Box("Plank", {0, 0.5f, 0}, {1, 1, 1});
    Frames(5);
    ASSERT_EQ(Below(2), "");
    plank.GetComponent<BoxCollider>()->size = {6, 1, 1};
    Frames(1);
    EXPECT_EQ(Below(2), "Plank");
    plank.GetComponent<BoxCollider>()->center = {0, 0, 5};
    Frames(1);
    EXPECT_EQ(Below(2), "");

    GameObject& ball = Sphere("Ball", {-4, 0.5f, 0}, 0.2f);
    Frames(5);
    ASSERT_EQ(Below(-3.5f), "");
    ball.GetComponent<SphereCollider>()->radius = 1;
    Frames(1);
    EXPECT_EQ(Below(-3.5f), "Ball");
}

TEST_F(SyncTest, WhatHappensToCollidersBeforeTheirFirstSyncIsKept) {
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.AddComponent<Rigidbody>()->isKinematic = true;  // takes the collider in at once
    world.DestroyImmediate(crate.GetComponent<BoxCollider>());
    GameObject& gone = Box("Gone", {3, 0.5f, 0}, {1, 1, 1});
    world.DestroyImmediate(gone.GetComponent<BoxCollider>());
    GameObject& moved = Box("Moved", {6, 0.5f, 0}, {1, 1, 1});
    moved.transform().SetPosition({9, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Below(0), "");
    EXPECT_EQ(Below(3), "");
    EXPECT_EQ(Below(6), "");
    EXPECT_EQ(Below(9), "Moved");
}

class RestTest : public SyncTest {
protected:
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;

    void SetUp() override {
        player = &world.CreateObject("Player");
        player->transform().SetPosition({0, 0.05f, 0});
        cc = player->AddComponent<CharacterController>();
    }
    // Frames of standing still as a controller does: a push down, nothing across.
    void Stand(int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->Move({0, -0.05f, 0});
            Frames(1);
        }
    }
    float y() const { return player->transform().position().y; }
};

TEST_F(RestTest, ACharacterStandingStillNoticesWhatChangesUnderAndAroundIt) {
    GameObject& floor = Floor();
    Stand(20);
    ASSERT_TRUE(cc->isGrounded());
    const float standing = y();

    // Standing on: still grounded frame after frame, going nowhere; no motion is no contact.
    Stand(10);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_FLOAT_EQ(y(), standing);
    EXPECT_FALSE(HasAny(cc->Move({0, 0, 0}), CollisionFlags::Below));
    Stand(1);

    // The floor goes away: it falls.
    floor.SetActive(false);
    Stand(5);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(y(), standing - 0.1f);

    // A floor comes back under it (moved there by code): it lands on it and stays.
    floor.SetActive(true);
    floor.transform().SetPosition({0, y() - 1.0f, 0});
    Stand(30);
    EXPECT_TRUE(cc->isGrounded());
    const float landed = y();
    Stand(5);
    EXPECT_FLOAT_EQ(y(), landed);

    // A box slid into it from the side pushes it out.
    GameObject& crate = Box("Crate", {3, landed + 0.9f, 0}, {1, 1.8f, 1});
    Stand(5);
    const float x = player->transform().position().x;
    crate.transform().SetPosition({0.5f, landed + 0.9f, 0});
    Stand(5);
    EXPECT_LT(player->transform().position().x, x - 0.1f);

    // Moved by code, it starts over from where it was put.
    player->transform().SetPosition({-5, landed + 2, 0});
    Stand(60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(y(), landed, 0.03f);
}

TEST_F(RestTest, ACharacterAtRestSeesTheFloorBeingResized) {
    GameObject& floor = Floor();
    Stand(20);
    ASSERT_TRUE(cc->isGrounded());
    floor.GetComponent<BoxCollider>()->size = {0.2f, 1, 0.2f};
    floor.transform().SetPosition({5, -0.5f, 0});
    Stand(5);
    EXPECT_FALSE(cc->isGrounded());
}

}  // namespace
}  // namespace physics_test
