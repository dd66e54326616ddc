#pragma once
// A small test level: a 20 x 20 m floor at y = 0 with a 4 m wide wall in the middle, so the
// way from (0, 0, -5) to (0, 0, 5) must go round it.
#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace engine::navtest {

inline const Vec3 kWallCenter{0, 1, 0};
inline const Vec3 kWallSize{4, 2, 1};

inline NavGeometry WallLevel() {
    NavGeometry g;
    g.AddBox({0, -0.05f, 0}, {20, 0.1f, 20}, NavArea::Walkable);
    g.AddBox(kWallCenter, kWallSize, NavArea::Obstacle);
    return g;
}

// True when `p` lies inside the wall's footprint (its full height).
inline bool InsideWall(const Vec3& p) {
    const Vec3 h = kWallSize * 0.5f;
    return p.x > kWallCenter.x - h.x && p.x < kWallCenter.x + h.x && p.z > kWallCenter.z - h.z &&
           p.z < kWallCenter.z + h.z;
}

inline float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

}  // namespace engine::navtest
