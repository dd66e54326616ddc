#pragma once
// Input of a navigation-mesh build: boxes and triangles, each marked walkable floor or
// obstacle, and the agent settings the mesh is built for. Scenes fill it from their
// NavMeshSource objects; code, tests and benchmarks may fill it by hand.
//
// Boxes are solid: nothing inside an obstacle box is walkable, however tall it is, and its top
// never becomes a walkable island (except a top within maxClimb of the floor, which is a
// step). A walkable box is walkable on top when its top is no steeper than maxSlope.
// Triangles are surfaces: walkable ones count from either side (a floor wound the wrong way is
// still a floor) when no steeper than maxSlope; obstacle ones only block. A closed triangle
// mesh is hollow to the build, so give solid obstacles as boxes.
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class NavArea { Walkable = 0, Obstacle = 1 };

struct NavBox {
    Mat4 toWorld{1.0f};
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    NavArea area = NavArea::Walkable;
};

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;    // three per triangle
    std::vector<NavArea> areas;  // one per triangle
    std::vector<NavBox> boxes;

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, NavArea area);
    // A box of `size` around `center`, both in the space that `toWorld` maps to the world
    // (an object's local space when toWorld is its localToWorldMatrix).
    void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, NavArea area);
    void AddBox(const Vec3& center, const Vec3& size, NavArea area) { AddBox(Mat4(1.0f), center, size, area); }
    int triangleCount() const { return int(areas.size()); }
    bool empty() const { return areas.empty() && boxes.empty(); }
};

// What the mesh is built for. Lengths in metres, slope in degrees.
struct NavMeshSettings {
    float agentRadius = 0.3f;  // the mesh keeps this far from walls and obstacles
    float agentHeight = 1.8f;  // clearance needed under ceilings and overhangs
    float maxClimb = 0.3f;     // steps up to this height are walkable
    float maxSlope = 45.0f;    // floors steeper than this are not
    float cellSize = 0.1f;     // horizontal resolution of the build
    float cellHeight = 0.02f;  // vertical resolution of the build
};

}  // namespace engine
