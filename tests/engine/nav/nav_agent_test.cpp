// NavMeshAgent: moving round obstacles, limits of speed and turning, stopping, time scale,
// off-mesh destinations and being moved by other code.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_types.h"
#include "nav_test_support.h"

namespace engine {
namespace {

using navtest::Flat;
using navtest::InsideWall;

constexpr float kDt = 1.0f / 60.0f;
// The straight line between these crosses the wall level's 4 m wall at x = 0, so a path that
// reaches the goal has to bend round it.
const Vec3 kStart{0, 0, -5};
const Vec3 kGoal{0, 0, 5};

class NavAgentTest : public ::testing::Test {
protected:
    NavAgentTest() {
        registerNavTypes(types);
        mesh.BuildFromGeometry(navtest::WallLevel());
        GameObject& go = world.CreateObject("Walker");
        go.transform().SetPosition(kStart);
        agent = go.AddComponent<NavMeshAgent>();
    }
    Transform& tf() { return agent->transform(); }
    Vec3 pos() { return tf().position(); }
    // Steps frames until the agent has arrived and stands still, or `maxFrames` pass.
    int RunUntilArrived(int maxFrames) {
        // Frames count from 1, so a positive result means arrival and -1 a timeout; callers check
        // for > 0. At kDt, 600 frames are 10 s.
        for (int f = 1; f <= maxFrames; ++f) {
            world.Step(kDt);
            // Distance alone would accept an agent still moving through the goal, so its velocity
            // must also be exactly zero. The 1 mm margin absorbs rounding.
            if (agent->hasPath() && agent->remainingDistance() <= agent->stoppingDistance + 1e-3f &&
                glm::length(agent->velocity()) == 0.0f)
                return f;
        }
        return -1;
    }

    // Declaration order is initialisation order: world takes types, and mesh is fetched from
    // world, so neither may move above what it uses.
    TypeRegistry types;
    World world{types};
    NavMesh& mesh = world.get<NavMesh>();
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavAgentTest, ReachesGoalRoundObstacleWhenDrivenEveryStep) {
    agent->stoppingDistance = 0.5f;
    // Driven like the antagonist: the destination renewed at every step.
    bool entered = false;
    int arrivedAt = -1;
    for (int f = 1; f <= 600 && arrivedAt < 0; ++f) {
        ASSERT_TRUE(agent->SetDestination(kGoal));
        world.Step(kDt);
        entered = entered || InsideWall(pos());
        EXPECT_NEAR(pos().y, 0.0f, 0.1f);
        if (agent->remainingDistance() <= 0.5f + 1e-3f && glm::length(agent->velocity()) == 0.0f) arrivedAt = f;
    }
    EXPECT_FALSE(entered);
    ASSERT_GT(arrivedAt, 0) << "did not arrive; at " << pos().x << ", " << pos().z;
    // Round the 4 m wall at 3.5 m/s is about 4 s.
    EXPECT_LT(arrivedAt, 360);
    EXPECT_NEAR(Flat(pos(), kGoal), 0.5f, 0.05f);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    EXPECT_FALSE(agent->pathPending());
    // Standing still at the stopping distance: it stays put.
    const Vec3 there = pos();
    world.Run(30, kDt);
    EXPECT_LT(glm::distance(pos(), there), 1e-4f);
}

TEST_F(NavAgentTest, SpeedAccelerationAndTurningStayWithinLimits) {
    agent->speed = 2.0f;
    agent->acceleration = 4.0f;
    agent->angularSpeed = 90.0f;
    tf().SetRotation(math::Euler(0, 180, 0));  // facing away from the goal
    ASSERT_TRUE(agent->SetDestination(kGoal));
    float fastest = 0;
    Quat lastRot = tf().rotation();
    Vec3 last = pos();
    for (int f = 1; f <= 600; ++f) {
        // Changed before the step, so the bound below, which reads agent->speed, already holds
        // this frame to 1 m/s.
        if (f == 180) agent->speed = 1.0f;  // slowed down mid-way: it takes effect at once
        world.Step(kDt);
        // Measured from the distance really covered rather than from velocity(), so a jump in
        // position would show up too.
        const float speed = Flat(pos(), last) / kDt;
        EXPECT_LE(speed, agent->speed + 1e-3f) << "frame " << f;
        // This bound bites only at the start: frame 15 allows 4 * 15 / 60 = 1 m/s, and from frame
        // 30 on it is no tighter than the 2 m/s limit.
        EXPECT_LE(speed, 4.0f * kDt * float(f) + 1e-3f) << "frame " << f;  // no faster than it can accelerate
        // 90 degrees a second is 1.5 degrees a frame, so a half turn takes at least 120 frames.
        EXPECT_LE(math::Angle(lastRot, tf().rotation()), 90.0f * kDt + 0.01f) << "frame " << f;
        fastest = std::max(fastest, speed);
        last = pos();
        lastRot = tf().rotation();
    }
    // Without a lower bound, an agent that crawled or stood still would pass the limits above.
    EXPECT_GT(fastest, 1.95f);
    EXPECT_LT(Flat(pos(), kGoal), 0.01f);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
    // It ended up facing its last direction of travel (towards +z, the goal side).
    EXPECT_GT(tf().forward().z, 0.5f);
}

TEST_F(NavAgentTest, IsStoppedAndTimeScaleZeroHoldItInPlace) {
    ASSERT_TRUE(agent->SetDestination(kGoal));
    world.Run(30, kDt);
    const Vec3 a = pos();
    ASSERT_GT(glm::distance(a, kStart), 0.3f);

    agent->SetIsStopped(true);
    world.Run(60, kDt);
    EXPECT_EQ(pos(), a);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
    // Stopping holds the path instead of dropping it, so the walk can resume below without a new
    // SetDestination.
    EXPECT_TRUE(agent->hasPath());

    agent->SetIsStopped(false);
    // The stop is lifted first, so from here only the time scale holds the agent.
    world.time().SetTimeScale(0);
    world.Run(60, kDt);
    EXPECT_EQ(pos(), a);

    world.time().SetTimeScale(1);
    EXPECT_GT(RunUntilArrived(600), 0);
    EXPECT_LT(Flat(pos(), kGoal), 0.01f);
}

TEST_F(NavAgentTest, DestinationOffTheMeshGoesToNearestReachablePoint) {
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 expectedEnd;
    };
    // Ends are the targets pulled onto the mesh, which stays 0.3 m off edges and walls. The floor
    // ends at x = 10, giving 9.7. Inside the wall, the way out to +z is shortest: its face at 0.5
    // plus 0.3 gives z = 0.8, 0.7 m from the target, against 0.8 m towards +x.
    const Case cases[] = {
        {"beyond the floor's edge", {30, 0, -5}, {9.7f, 0, -5}},
        {"high above the floor", {6, 5, 6}, {6, 0, 6}},
        {"inside the wall", {1.5f, 1, 0.1f}, {1.5f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(agent->Warp(kStart));
        ASSERT_TRUE(agent->SetDestination(c.target));
        // destination() gives the point on the mesh, not the one asked for, and does so before any
        // step.
        EXPECT_NEAR(Flat(agent->destination(), c.expectedEnd), 0.0f, 0.15f) << agent->destination().x << ", " << agent->destination().y << ", " << agent->destination().z;
        EXPECT_GT(RunUntilArrived(900), 0);
        EXPECT_LT(Flat(pos(), agent->destination()), 0.01f);
        EXPECT_NEAR(pos().y, 0.0f, 0.1f);
    }
}

TEST_F(NavAgentTest, UnreachableIslandGivesPartialPath) {
    NavGeometry g;
    g.AddBox({-5, -0.05f, 0}, {10, 0.1f, 10}, NavArea::Walkable);
    g.AddBox({5, -0.05f, 0}, {6, 0.1f, 10}, NavArea::Walkable);
    mesh.BuildFromGeometry(g);
    // A plain transform move, not Warp: SetDestination must plan from the new position with no
    // step in between.
    tf().SetPosition({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 2}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    EXPECT_GT(RunUntilArrived(600), 0);
    // The near box ends at x = 0, less the 0.3 m radius; z stays level with the goal.
    EXPECT_NEAR(pos().x, -0.3f, 0.15f);
    EXPECT_NEAR(pos().z, 2.0f, 0.15f);
}

TEST_F(NavAgentTest, MovedByOtherCodeContinuesFromTheNewPlace) {
    ASSERT_TRUE(agent->SetDestination(kGoal));
    world.Run(20, kDt);
    // Placed elsewhere, a little above the floor (as a spawn point would).
    tf().SetPosition({6, 0.4f, 6});
    // A single step has to bring it down the 0.4 m to the surface while keeping the path to kGoal.
    world.Step(kDt);
    EXPECT_NEAR(pos().y, 0.0f, 0.1f);
    EXPECT_LT(Flat(pos(), {6, 0, 6}), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(RunUntilArrived(600), 0);
    EXPECT_LT(Flat(pos(), kGoal), 0.01f);

    // Placed while inactive, then activated: same.
    agent->gameObject().SetActive(false);
    tf().SetPosition({-6, 0, -6});
    agent->gameObject().SetActive(true);
    ASSERT_TRUE(agent->SetDestination({-6, 0, 6}));
    EXPECT_LT(Flat(pos(), {-6, 0, -6}), 0.01f);
    EXPECT_GT(RunUntilArrived(600), 0);
    EXPECT_LT(Flat(pos(), {-6, 0, 6}), 0.01f);

    // Warp drops the path; too far from the mesh, warp and destinations fail.
    EXPECT_TRUE(agent->Warp({3, 0, 3}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->Warp({50, 0, 50}));
    EXPECT_LT(Flat(pos(), {3, 0, 3}), 0.01f);
    // SetPosition does not refuse a place off the mesh as Warp does; stepping must then leave the
    // agent there, not pull it back.
    tf().SetPosition({50, 0, 50});
    EXPECT_FALSE(agent->SetDestination(kGoal));
    EXPECT_FALSE(agent->isOnNavMesh());
    world.Run(5, kDt);
    EXPECT_EQ(pos(), Vec3(50, 0, 50));
    EXPECT_TRUE(world.log().Contains("not on a navigation mesh", "warning"));
}

TEST_F(NavAgentTest, DisabledAgentDoesNotMove) {
    ASSERT_TRUE(agent->SetDestination(kGoal));
    const Vec3 start = pos();
    agent->SetEnabled(false);
    world.Run(30, kDt);
    EXPECT_EQ(pos(), start);
    EXPECT_FALSE(agent->SetDestination(kGoal));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination(kGoal));
    EXPECT_GT(RunUntilArrived(600), 0);
}

}  // namespace
}  // namespace engine
