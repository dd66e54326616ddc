#pragma once
// Private to engine/nav: a built Detour mesh and the queries the service and agents run on it.
// Recast and Detour headers stay in detour_mesh.cpp; polygons are opaque 32-bit ids here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

class Log;

namespace nav {

// A point on the mesh and the polygon it lies on.
struct MeshPoint {
    std::uint32_t poly = 0;
    Vec3 point{0, 0, 0};
};

enum class PathKind { None, Complete, Partial };

// How far from the mesh an agent (or a path's start) may stand, and a destination may lie.
inline constexpr float kPlaceReach = 2.0f;
inline constexpr float kDestinationReach = 64.0f;

class DetourMesh {
public:
    // Null when the geometry holds no walkable area or the build failed; the reason is logged
    // (failures as errors, an empty mesh as a trace line).
    static std::unique_ptr<DetourMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings, Log& log);
    ~DetourMesh();
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    // The nearest point of the mesh inside the box of `halfExtents` around `p`.
    std::optional<MeshPoint> Nearest(const Vec3& p, const Vec3& halfExtents);
    // The point of the mesh nearest to `p`, searching ever wider up to `maxReach` metres away.
    std::optional<MeshPoint> NearestWidening(const Vec3& p, float minVertical, float maxReach);
    // Corners from `from` to `to` (both included). Partial when `to` cannot be reached: the
    // path then ends at the reachable point nearest to it.
    PathKind Path(const MeshPoint& from, const MeshPoint& to, std::vector<Vec3>& corners);
    // Slides from `from` towards `target` along the surface, held inside the mesh.
    MeshPoint MoveAlong(const MeshPoint& from, const Vec3& target);
    // The mesh surface height under `p` on `poly`, or nullopt when `p` is outside it.
    std::optional<float> Height(std::uint32_t poly, const Vec3& p);
    bool Valid(std::uint32_t poly) const;
    int polygonCount() const;
    // Every polygon's edges as pairs of points (for debug drawing).
    std::vector<Vec3> PolygonEdges() const;

private:
    struct Impl;
    explicit DetourMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace nav
}  // namespace engine
