/*
 * Owns the world's navigation mesh, decides when to rebuild it, answers position and path queries
 * on it and steps the registered agents. Source changes only set a dirty flag; queries go through
 * detour(), which runs a due rebuild before handing out the mesh, and the end of the frame picks
 * up what no query did. Every new or cleared mesh goes through Replace, whose generation count
 * tells agents that their polygon ids are out of date.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/detour_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace engine {

NavMesh::NavMesh(World& world) : Service(world) {
    world.Hook(Stage::Animate, *this);
    world.Hook(Stage::EndOfFrame, *this);
}

// Defined here because the header only forward-declares DetourMesh, and destroying the unique_ptr
// needs the complete type.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const { return mesh_ ? mesh_->polygonCount() : 0; }

// A null mesh, from a failed build or Clear, also advances the generation. Resetting dirty_
// cancels a rebuild that was still due, so a mesh built from code is not overwritten by the next
// query.
void NavMesh::Replace(std::unique_ptr<nav::DetourMesh> mesh, const NavMeshSettings& settings) {
    mesh_ = std::move(mesh);
    settings_ = settings;
    ++generation_;
    dirty_ = false;
}

bool NavMesh::BuildFromGeometry(const NavGeometry& geometry, const NavMeshSettings& settings) {
    Replace(nav::DetourMesh::Build(geometry, settings, world().log()), settings);
    return built();
}

// Keeps the last settings and leaves nothing pending, so the mesh stays absent until a source
// change or an explicit build.
void NavMesh::Clear() { Replace(nullptr, settings_); }

NavGeometry NavMesh::CollectSceneGeometry() const {
    NavGeometry g;
    world().ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return true;
        for (const NavMeshSource* s : go.GetComponents<NavMeshSource>()) {
            if (!s->enabled()) continue;
            if (!s->AddTo(g))
                world().log().Warning("NavMeshSource on \"" + go.path() +
                                      "\" has a box size that is not positive on every axis; it is left out");
        }
        return true;
    });
    return g;
}

// Settings a section omits or gets wrong keep their defaults: errors are logged and the build
// still goes ahead.
bool NavMesh::Build() {
    NavMeshSettings settings;
    for (const auto& scene : world().scenes().loaded()) {
        const nlohmann::json& section = scene->section("navmesh");
        if (section.is_null()) continue;
        ReadContext ctx(world().types(), scene->file.empty() ? scene->name() : scene->file);
        ctx.Push("navmesh");
        ReadNavMeshSettings(section, settings, ctx);
        for (const auto& e : ctx.errors) world().log().Error(e);
        break;
    }
    return BuildFromGeometry(CollectSceneGeometry(), settings);
}

void NavMesh::Flush() {
    if (dirty_) Build();
}

std::vector<Vec3> NavMesh::PolygonEdges() {
    nav::DetourMesh* m = detour();
    return m ? m->PolygonEdges() : std::vector<Vec3>();
}

nav::DetourMesh* NavMesh::detour() {
    Flush();
    return mesh_.get();
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& p, float maxDistance) {
    nav::DetourMesh* mesh = detour();
    // Written as a negation so that a NaN distance is refused too.
    if (!mesh || !(maxDistance >= 0)) return std::nullopt;
    auto hit = mesh->Nearest(p, {maxDistance, maxDistance, maxDistance});
    // The search box reaches further at its corners than along its axes: with maxDistance 2, a hit
    // could be about 3.46 away. This check narrows the box to a sphere.
    if (!hit || glm::distance(hit->point, p) > maxDistance) return std::nullopt;
    return hit->point;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* partial) {
    // Both outputs are reset before the first early return, so a caller never reads results of a
    // previous query.
    corners.clear();
    if (partial) *partial = false;
    nav::DetourMesh* mesh = detour();
    if (!mesh) return false;
    const float up = settings_.agentHeight;
    auto start = mesh->NearestWidening(from, up, nav::kPlaceReach);
    auto goal = mesh->NearestWidening(to, up, nav::kDestinationReach);
    if (!start || !goal) return false;
    const nav::PathKind kind = mesh->Path(*start, *goal, corners);
    if (kind == nav::PathKind::None) return false;
    if (partial) *partial = kind == nav::PathKind::Partial;
    return true;
}

// A second registration is ignored; otherwise the agent would be stepped twice a frame.
void NavMesh::AddAgent(NavMeshAgent& agent) {
    for (const auto& a : agents_)
        if (a.get() == &agent) return;
    agents_.emplace_back(&agent);
}

// Blanks the entry instead of erasing it, because an agent may be disabled while OnStage is
// looping and the indices there must stay put.
void NavMesh::RemoveAgent(NavMeshAgent& agent) {
    for (auto& a : agents_)
        if (a.get() == &agent) a = nullptr;
}

// Rebuilds only if something marked the mesh dirty during the load.
void NavMesh::OnSceneLoaded(Scene&) { Flush(); }

void NavMesh::OnStage(Stage stage) {
    if (stage == Stage::EndOfFrame) {
        Flush();
        return;
    }
    if (stage != Stage::Animate) return;
    Flush();
    const float dt = world().time().deltaTime();
    // Agents enabled during the loop wait for the next frame; disabled ones leave a hole.
    const size_t count = agents_.size();
    // Indexes the vector afresh each time, since a Step that enables another agent can make
    // agents_ reallocate.
    for (size_t i = 0; i < count; ++i)
        if (NavMeshAgent* a = agents_[i].get(); a && a->isActiveAndEnabled()) a->Step(*this, dt);
    // Closes the holes in order, so A, null, B becomes A, B. It runs to the current size, not to
    // count, to keep agents added during the loop.
    size_t out = 0;
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]) agents_[out++] = agents_[i];
    agents_.resize(out);
}

// ---- the "navmesh" scene section ----

void ReadNavMeshSettings(const nlohmann::json& j, NavMeshSettings& s, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of navigation settings, found " + codec::Describe(j));
        return;
    }
    struct Key {
        const char* name;
        // A pointer to member lets one table drive the lookup, range check and assignment for all
        // settings.
        float NavMeshSettings::*member;
        float min, max;  // allowed range, ends included
        const char* what;
    };
    static const Key kKeys[] = {
        {"agentRadius", &NavMeshSettings::agentRadius, 0.0f, 10.0f, "a radius in metres, 0 to 10"},
        {"agentHeight", &NavMeshSettings::agentHeight, 0.1f, 20.0f, "a height in metres, 0.1 to 20"},
        {"maxClimb", &NavMeshSettings::maxClimb, 0.0f, 10.0f, "a step height in metres, 0 to 10"},
        {"maxSlope", &NavMeshSettings::maxSlope, 0.0f, 89.0f, "an angle in degrees, 0 to 89"},
        {"cellSize", &NavMeshSettings::cellSize, 0.01f, 2.0f, "a cell size in metres, 0.01 to 2"},
        {"cellHeight", &NavMeshSettings::cellHeight, 0.01f, 2.0f, "a cell height in metres, 0.01 to 2"},
    };
    for (const auto& [key, value] : j.items()) {
        ReadContext::Scope scope(ctx, key);
        const Key* k = nullptr;
        for (const Key& c : kKeys)
            if (key == c.name) k = &c;
        if (!k) {
            ctx.Error("unknown navigation setting \"" + key +
                      "\" (known: agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight)");
            continue;
        }
        if (!value.is_number()) {
            ctx.Error(std::string("expected ") + k->what + ", found " + codec::Describe(value));
            continue;
        }
        const double v = value.get<double>();
        // Checked as a double before narrowing. A maxSlope of 95 is reported and the setting keeps
        // its earlier value, while the remaining keys are still read.
        if (!(v >= k->min && v <= k->max)) {
            ctx.Error(std::string("expected ") + k->what + ", found " + value.dump());
            continue;
        }
        s.*(k->member) = float(v);
    }
}

}  // namespace engine
