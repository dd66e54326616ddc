// Building the mesh from geometry and querying it: paths, partial paths, sampling, and the
// build traps (polygon flags, obstacle tops, winding).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_types.h"
#include "nav_test_support.h"

namespace engine {
namespace {

using navtest::Flat;
using navtest::InsideWall;

class NavMeshTest : public ::testing::Test {
protected:
    NavMeshTest() { registerNavTypes(types); }
    TypeRegistry types;
    World world{types};
    NavMesh& mesh = world.get<NavMesh>();
};

float PathLength(const std::vector<Vec3>& c) {
    float sum = 0;
    for (size_t i = 1; i < c.size(); ++i) sum += glm::distance(c[i - 1], c[i]);
    return sum;
}

TEST_F(NavMeshTest, PathGoesRoundTheObstacleKeepingTheAgentRadius) {
    ASSERT_TRUE(mesh.BuildFromGeometry(navtest::WallLevel()));
    EXPECT_GT(mesh.polygonCount(), 0);

    std::vector<Vec3> corners;
    bool partial = true;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, corners, &partial));
    EXPECT_FALSE(partial);
    ASSERT_GE(corners.size(), 3u);  // at least one corner at the wall's end
    EXPECT_LT(Flat(corners.front(), {0, 0, -5}), 0.05f);
    EXPECT_LT(Flat(corners.back(), {0, 0, 5}), 0.05f);
    EXPECT_GT(PathLength(corners), 10.5f);
    // Every point along the path keeps clear of the wall by (about) the agent radius.
    for (size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            const Vec3 p = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_FALSE(InsideWall(p)) << p.x << ", " << p.z;
            const bool nearWall = std::fabs(p.x) < 2.0f + 0.25f && std::fabs(p.z) < 0.5f + 0.25f;
            EXPECT_FALSE(nearWall) << p.x << ", " << p.z;
            EXPECT_NEAR(p.y, 0.0f, 0.1f);
        }
}

TEST_F(NavMeshTest, GoalOnAnotherIslandGivesPartialPathToNearestReachablePoint) {
    NavGeometry g;
    g.AddBox({-5, -0.05f, 0}, {10, 0.1f, 10}, NavArea::Walkable);  // x in [-10, 0]
    g.AddBox({5, -0.05f, 0}, {6, 0.1f, 10}, NavArea::Walkable);    // x in [2, 8], no way across
    ASSERT_TRUE(mesh.BuildFromGeometry(g));

    std::vector<Vec3> corners;
    bool partial = false;
    ASSERT_TRUE(mesh.CalculatePath({-5, 0, 0}, {5, 0, 1}, corners, &partial));
    EXPECT_TRUE(partial);
    // It ends at the near island's edge (eroded by the radius), level with the goal.
    EXPECT_NEAR(corners.back().x, -0.3f, 0.15f);
    EXPECT_NEAR(corners.back().z, 1.0f, 0.15f);

    // Within one island the path is complete.
    ASSERT_TRUE(mesh.CalculatePath({-5, 0, 0}, {-1, 0, 3}, corners, &partial));
    EXPECT_FALSE(partial);
}

TEST_F(NavMeshTest, SamplePositionFindsTheSurfaceWithinReachOnly) {
    ASSERT_TRUE(mesh.BuildFromGeometry(navtest::WallLevel()));
    auto above = mesh.SamplePosition({3, 1.0f, 3}, 1.5f);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 3.0f, 1e-3f);
    EXPECT_NEAR(above->y, 0.0f, 0.1f);
    EXPECT_FALSE(mesh.SamplePosition({3, 1.0f, 3}, 0.5f));    // the floor is 1 m below
    EXPECT_FALSE(mesh.SamplePosition({30, 0, 0}, 5.0f));      // far outside the floor
    // The wall is solid: no walkable island on its top, nor inside it at floor level.
    EXPECT_FALSE(mesh.SamplePosition({0, 2.0f, 0}, 0.5f));
    EXPECT_FALSE(mesh.SamplePosition({1.5f, 0, 0}, 0.4f));
}

TEST_F(NavMeshTest, BuildTraps) {
    // A step lower than maxClimb is walkable on top; a taller box is not, whatever the order
    // the floor and the boxes are given in.
    {
        NavGeometry g;
        g.AddBox({2, 0.1f, 0}, {2, 0.2f, 2}, NavArea::Obstacle);  // top at 0.2 m
        g.AddBox({-2, 0.4f, 0}, {2, 0.8f, 2}, NavArea::Obstacle);  // top at 0.8 m
        g.AddTriangle({-1, 0.8f, -1}, {-3, 0.8f, -1}, {-3, 0.8f, 1}, NavArea::Obstacle);
        g.AddBox({0, -0.05f, 0}, {10, 0.1f, 10}, NavArea::Walkable);
        ASSERT_TRUE(mesh.BuildFromGeometry(g));
        auto step = mesh.SamplePosition({2, 0.25f, 0}, 0.1f);
        ASSERT_TRUE(step);
        EXPECT_NEAR(step->y, 0.2f, 0.06f);
        EXPECT_FALSE(mesh.SamplePosition({-2, 0.85f, 0}, 0.3f));
    }
    // A floor wound clockwise seen from above still counts.
    {
        NavGeometry g;
        g.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, NavArea::Walkable);
        g.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, NavArea::Walkable);
        ASSERT_TRUE(mesh.BuildFromGeometry(g));
        std::vector<Vec3> corners;
        EXPECT_TRUE(mesh.CalculatePath({-3, 0, -3}, {3, 0, 3}, corners));
    }
    // Too steep to walk; obstacles alone; nothing at all: no mesh, and no path.
    {
        NavGeometry steep;
        steep.AddTriangle({-5, 0, -5}, {-5, 12, 5}, {5, 12, 5}, NavArea::Walkable);  // 50°
        steep.AddTriangle({-5, 0, -5}, {5, 12, 5}, {5, 0, -5}, NavArea::Walkable);
        NavGeometry obstacles;
        obstacles.AddBox({0, 1, 0}, {4, 2, 4}, NavArea::Obstacle);
        for (const NavGeometry* g : {&steep, &obstacles}) {
            EXPECT_FALSE(mesh.BuildFromGeometry(*g));
            std::vector<Vec3> corners{{1, 2, 3}};
            EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, corners));
            EXPECT_TRUE(corners.empty());
            EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 10.0f));
        }
        EXPECT_FALSE(mesh.BuildFromGeometry(NavGeometry{}));
    }
    EXPECT_FALSE(world.log().Contains("", "error"));
    // Settings that cannot build are refused with an error, not a crash.
    NavMeshSettings bad;
    bad.cellSize = 0;
    EXPECT_FALSE(mesh.BuildFromGeometry(navtest::WallLevel(), bad));
    EXPECT_TRUE(world.log().Contains("settings out of range", "error"));
}

TEST_F(NavMeshTest, TurnedAndScaledBoxes) {
    // A floor rotated 90° about y and scaled: 4 x 20 m becomes 20 m along x.
    NavGeometry g;
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3{0, 0, 0}) * glm::mat4_cast(math::Euler(0, 90, 0)) *
                   glm::scale(Mat4(1.0f), Vec3{2, 1, 2});
    g.AddBox(m, {0, -0.05f, 0}, {2, 0.1f, 10}, NavArea::Walkable);
    ASSERT_TRUE(mesh.BuildFromGeometry(g));
    EXPECT_TRUE(mesh.SamplePosition({9, 0, 0}, 0.2f));
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 9}, 0.2f));
}

}  // namespace
}  // namespace engine
