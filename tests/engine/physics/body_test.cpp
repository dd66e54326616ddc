// Rigid bodies: falling and landing, kinematic and dynamic switches at run time, and the
// transforms that drive or follow them.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

// The collider keeps its default size, 1 m high going by the resting height of 0.5 on a floor at
// 0. There is no Rigidbody, so the crate is static until a test adds one.
GameObject& Crate(World& world, Vec3 position) {
    GameObject& go = world.CreateObject("Crate");
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider>();
    return go;
}

TEST_F(BodyTest, AFallingBodyLandsOnTheFloorAndItsPoseIsWrittenBack) {
    Floor();
    GameObject& crate = Crate(world, {0, 3, 0});
    Rigidbody* rb = crate.AddComponent<Rigidbody>();
    Frames(12);
    EXPECT_LT(crate.transform().position().y, 2.9f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    Frames(120);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.transform().position().x, 0, 0.01f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0, 0.05f);
    // Queries see the collider where the body came to rest.
    auto hit = physics().Raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &crate);
    EXPECT_EQ(hit->rigidbody(), rb);
    // The ray starts at 5 and meets the crate's top at 0.5 + 0.5 = 1, a distance of 4.
    EXPECT_NEAR(hit->distance, 4, 0.03f);
}

TEST_F(BodyTest, ABodyAddedAtRunTimeFallsAndStopsWhenMadeKinematic) {
    Floor();
    GameObject& crate = Crate(world, {0, 5, 0});
    Frames(10);
    EXPECT_EQ(crate.transform().position().y, 5);  // a plain collider is static

    Rigidbody* rb = crate.AddComponent<Rigidbody>();
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    Frames(20);
    const float y = crate.transform().position().y;
    EXPECT_LT(y, 4.6f);

    rb->SetKinematic(true);
    Frames(20);
    // Compared exactly: once kinematic, the body must not drift at all.
    EXPECT_EQ(crate.transform().position().y, y);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    // A kinematic body follows its transform.
    crate.transform().SetPosition({0, 2, 0});
    Frames(2);
    EXPECT_EQ(crate.transform().position().y, 2);
    // Centre 2 plus half height 0.5 puts the top at 2.5, and 5 - 2.5 = 2.5.
    EXPECT_NEAR(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10)->distance, 2.5f, 1e-3f);

    rb->isKinematic = false;  // set directly: picked up at the next step
    Frames(90);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);

    world.DestroyImmediate(rb);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    crate.transform().SetPosition({0, 4, 0});
    Frames(20);
    EXPECT_EQ(crate.transform().position().y, 4);  // static again
}

TEST_F(BodyTest, FrozenPropsDropWhenSwitchedToGravityAndDynamic) {
    Floor();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
        // Centres are 2 m apart, so the 1 m crates do not touch as they fall.
        GameObject& prop = Crate(world, {float(i) * 2, 2, 0});
        Rigidbody* rb = prop.GetComponent<Rigidbody>();
        if (!rb) rb = prop.AddComponent<Rigidbody>();
        // Frozen before the first frame, so the props have no chance to start falling.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        bodies.push_back(rb);
    }
    Frames(30);
    for (Rigidbody* rb : bodies) EXPECT_EQ(rb->transform().position().y, 2);
    for (Rigidbody* rb : bodies) {
        rb->SetUseGravity(true);
        rb->SetKinematic(false);
    }
    Frames(90);
    for (Rigidbody* rb : bodies) EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);

    // Gravity off on a dynamic body: it drifts on with its velocity, no longer falling.
    Rigidbody* floating = bodies[0];
    floating->transform().SetPosition({0, 3, 0});
    // No frame runs between the move and this call, and the body was at rest, so its drift is next
    // to nothing.
    floating->SetUseGravity(false);
    Frames(30);
    EXPECT_NEAR(floating->transform().position().y, 3, 1e-3f);
}

TEST_F(BodyTest, MovingADynamicBodyTeleportsItAndRemovingTheFloorWakesIt) {
    GameObject& floor = Floor();
    GameObject& crate = Crate(world, {0, 0.5f, 0});
    crate.AddComponent<Rigidbody>();
    Frames(200);  // long enough to fall asleep
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);

    crate.transform().SetPosition({4, 0.5f, 0});
    Frames(2);
    EXPECT_NEAR(crate.transform().position().x, 4, 0.01f);

    // Lets it fall asleep again at the new place. A sleeping body is not simulated, so it would
    // hang in the air unless taking the floor away wakes it.
    Frames(200);
    floor.SetActive(false);
    Frames(30);
    EXPECT_LT(crate.transform().position().y, -0.5f);
}

TEST_F(BodyTest, ChildCollidersMoveWithTheirBody) {
    Floor();
    GameObject& cart = world.CreateObject("Cart");
    cart.transform().SetPosition({0, 3, 0});
    cart.AddComponent<Rigidbody>();
    // Positions are in world space: the box sits at the cart's height of 3, not 3 above it, which
    // is why both come to rest at 0.25, half a box.
    GameObject& left = Box("Left", {-1, 3, 0}, {0.5f, 0.5f, 0.5f}, 0, &cart);
    Box("Right", {1, 3, 0}, {0.5f, 0.5f, 0.5f}, 0, &cart);
    // Both boxes join the cart's one body; the floor has none and is not counted.
    EXPECT_EQ(physics().bodyCount(), 1u);
    Frames(120);
    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(left.transform().position().y, 0.25f, 0.03f);
    auto hit = physics().Raycast({-1, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    // A hit names the child that owns the collider, but the Rigidbody of its parent.
    EXPECT_EQ(hit->gameObject(), &left);
    EXPECT_EQ(hit->rigidbody(), cart.GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace physics_test
