// The character controller: walls stop it and it slides along them, floors hold it, small
// steps are climbed and tall ones or steep slopes are not.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class CharacterTest : public PhysicsTest {
protected:
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;

    void SetUp() override {
        Floor();
        player = &world.CreateObject("Player");
        player->transform().SetPosition({0, 0.05f, 0});
        cc = player->AddComponent<CharacterController>();
        cc->Move({0, -0.1f, 0});
    }
    Vec3 at() const { return player->transform().position(); }
    // Walks `frames` frames at `perFrame` (with a little gravity, as a controller applies it).
    void Walk(Vec3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->Move(perFrame + Vec3(0, -0.05f, 0));
            Frames(1);
        }
    }
};

TEST_F(CharacterTest, StandsOnTheFloor) {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at().y, 0, 0.03f);
    EXPECT_GE(at().y, 0);
    Walk({0, 0, 0}, 30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at().y, 0, 0.03f);

    // Falling fast does not go through it either.
    player->transform().SetPosition({0, 3, 0});
    cc->Move({0, -20, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at().y, 0, 0.03f);
}

TEST_F(CharacterTest, WallsStopItEvenAtSpeed) {
    Box("Wall", {2, 1.5f, 0}, {0.2f, 3, 10});  // its face at x = 1.9
    Walk({0.2f, 0, 0}, 30);
    EXPECT_NEAR(at().x, 1.9f - 0.3f, 0.03f);
    EXPECT_LE(at().x, 1.6f);
    EXPECT_TRUE(HasAny(cc->collisionFlags(), CollisionFlags::Sides));

    player->transform().SetPosition({0, 0, 0});
    cc->Move({50, 0, 0});
    EXPECT_LE(at().x, 1.6f);
}

TEST_F(CharacterTest, SlidesAlongAWall) {
    Box("Wall", {2, 1.5f, 0}, {0.2f, 3, 20});
    Walk({0.1f, 0, 0}, 20);  // up against it
    const float z0 = at().z;
    Walk({0.1f, 0, 0.1f}, 20);
    EXPECT_LE(at().x, 1.61f);
    EXPECT_GT(at().z - z0, 1.5f);  // nearly the full 2 units along it
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterTest, ClimbsAStepButNotABlock) {
    Box("Step", {3, 0.1f, 0}, {2, 0.2f, 4});    // top at 0.2, front at x = 2
    Box("Block", {0, 0.3f, 3}, {4, 0.6f, 2});   // top at 0.6, front at z = 2
    Walk({0.05f, 0, 0}, 60);
    EXPECT_NEAR(at().y, 0.2f, 0.03f);
    EXPECT_GT(at().x, 2.5f);
    EXPECT_TRUE(cc->isGrounded());

    player->transform().SetPosition({0, 0.01f, 0});
    Walk({0, 0, 0.05f}, 60);
    EXPECT_NEAR(at().y, 0, 0.03f);
    EXPECT_LE(at().z, 2 - 0.3f + 0.01f);
}

// A door's lintel a little above the head: the step's lift would strike it, so the move is made
// without the step and goes through the doorway.
TEST_F(CharacterTest, WalksUnderALintelLowerThanItsStepLift) {
    const float top = 1.8f + 0.05f;  // the lintel's underside, 5 cm above the capsule
    Box("WallSouth", {2, 1.5f, -3}, {0.2f, 3, 5});    // the gap is z -0.5 to 0.5
    Box("WallNorth", {2, 1.5f, 3}, {0.2f, 3, 5});
    Box("Lintel", {2, top + 0.5f, 0}, {0.2f, 1, 1});
    Walk({0.05f, 0, 0}, 80);
    EXPECT_GT(at().x, 3.5f);
    EXPECT_NEAR(at().y, 0, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterTest, ClimbsGentleSlopesButNotSteepOnes) {
    struct Case { float degrees; bool climbs; };
    for (const Case c : {Case{25, true}, Case{65, false}}) {
        SCOPED_TRACE(c.degrees);
        // A slab tilted about z, its top face rising towards +x from the floor at x = 1.
        Quat tilt = math::Euler(0, 0, c.degrees);
        if ((tilt * Vec3(1, 0, 0)).y < 0) tilt = math::Euler(0, 0, -c.degrees);
        GameObject& slope = world.CreateObject("Slope");
        slope.transform().SetRotation(tilt);
        slope.transform().SetPosition(Vec3(1, 0, 0) + tilt * Vec3(2, -0.1f, 0));
        slope.AddComponent<BoxCollider>()->size = {4, 0.2f, 4};
        player->transform().SetPosition({0, 0.01f, 0});
        cc->Move({0, -0.1f, 0});
        Walk({0.05f, 0, 0}, 60);
        if (c.climbs) EXPECT_GT(at().y, 0.5f);
        else EXPECT_LT(at().y, 0.35f);
        world.DestroyImmediate(&slope);
    }
}

TEST_F(CharacterTest, HeadHitsTheCeiling) {
    Box("Ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});  // underside at 2.4
    const CollisionFlags f = cc->Move({0, 1, 0});
    EXPECT_TRUE(HasAny(f, CollisionFlags::Above));
    EXPECT_NEAR(at().y + 1.8f, 2.4f, 0.03f);
    EXPECT_FALSE(cc->isGrounded());
}

}  // namespace
}  // namespace physics_test
