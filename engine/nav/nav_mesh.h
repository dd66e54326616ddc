#pragma once
// The navigation mesh of the loaded scenes, and path queries on it: `world.get<NavMesh>()`.
//
// The mesh is built from the NavMeshSource objects (active and enabled) of every loaded scene,
// with the settings of the first loaded scene that has a "navmesh" section (defaults
// otherwise). It is rebuilt when a scene finishes loading, and whenever sources come or go
// (a scene unloaded, a source object activated or deactivated): such a rebuild runs at the
// next query or at the end of the frame, whichever comes first, so a frame that changes many
// sources builds once. BuildFromGeometry replaces the mesh with one made from code until the
// next scene-driven rebuild.
//
// The service also moves every enabled NavMeshAgent, in the animate stage of each frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

class NavMeshAgent;
class ReadContext;

namespace nav {
class DetourMesh;
}

class NavMesh final : public Service {
public:
    explicit NavMesh(World& world);
    ~NavMesh() override;

    // True when a mesh with walkable area exists.
    bool built() const { return mesh_ != nullptr; }
    int polygonCount() const;
    // The mesh's polygon edges as pairs of points, for debug drawing (none without a mesh).
    std::vector<Vec3> PolygonEdges();
    // The settings of the last build.
    const NavMeshSettings& settings() const { return settings_; }
    // Changes with every build (agents re-place themselves on a new mesh).
    std::uint64_t generation() const { return generation_; }

    // Rebuilds now from the loaded scenes. Returns built().
    bool Build();
    // Replaces the mesh with one built from `geometry`. Returns built().
    bool BuildFromGeometry(const NavGeometry& geometry, const NavMeshSettings& settings = {});
    void Clear();
    // Sources changed: a scene-driven rebuild is due.
    void MarkDirty() { dirty_ = true; }
    // The geometry Build uses: one box per active NavMeshSource of the loaded scenes.
    NavGeometry CollectSceneGeometry() const;

    // The nearest point of the mesh at most `maxDistance` from `p`.
    std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance);
    // Corners of the shortest path from `from` to `to`, both ends included, each end taken to
    // the nearest point of the mesh. False when there is no path (no mesh, `from` more than
    // 2 m or `to` more than 64 m from it). A goal that cannot be reached gives the path to the reachable point nearest to
    // it, and sets *partial.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* partial = nullptr);

    void OnStage(Stage stage) override;
    void OnSceneLoaded(Scene& scene) override;

    // ---- for engine/nav ----
    // The current mesh, after any pending rebuild; null when there is none.
    nav::DetourMesh* detour();
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    void Flush();
    void Replace(std::unique_ptr<nav::DetourMesh> mesh, const NavMeshSettings& settings);

    std::unique_ptr<nav::DetourMesh> mesh_;
    NavMeshSettings settings_;
    std::vector<Ref<NavMeshAgent>> agents_;
    bool dirty_ = false;
    std::uint64_t generation_ = 0;
};

// Reads a "navmesh" scene section over `settings`; bad keys and values are errors in `ctx`.
// Keys: agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight.
void ReadNavMeshSettings(const nlohmann::json& section, NavMeshSettings& settings, ReadContext& ctx);

}  // namespace engine
