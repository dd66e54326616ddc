/*
 * Makes the navigation components, the area enumeration and the "navmesh" section known to the
 * type registry, along with two checks on scene data. The section check parses the settings and
 * drops them; the scene check walks every root's tree and collects an error for each source box
 * that would add nothing.
 */
#include "engine/nav/nav_types.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace engine {

namespace {

void ValidateSection(const json& j, ReadContext& ctx) {
    // Parsing goes into a throwaway object, so validation changes no settings in use; problems can
    // reach the caller only through ctx.
    NavMeshSettings ignored;
    ReadNavMeshSettings(j, ignored, ctx);
}

void VisitTree(const GameObject& go, const std::function<void(const GameObject&)>& fn) {
    // Parent before children, so errors come out in hierarchy order.
    fn(go);
    for (const auto& c : go.children()) VisitTree(*c, fn);
}

// A source box must have a positive size on every axis, or it adds nothing to the mesh.
void CheckSources(const Scene& scene, std::vector<std::string>& errors) {
    for (const auto& root : scene.roots())
        VisitTree(*root, [&](const GameObject& go) {
            for (const NavMeshSource* s : go.GetComponents<NavMeshSource>()) {
                Vec3 c, size;
                s->LocalBox(c, size);
                // Must stay the same test as in NavMeshSource::AddTo. LocalBox supplies the size,
                // so a collider's box is the one judged; (4, 0, 4) is reported.
                if (!(size.x > 0 && size.y > 0 && size.z > 0))
                    errors.push_back(scene.name() + ": " + go.path() +
                                     ": NavMeshSource box size must be positive on every axis");
            }
        });
}

}  // namespace

void registerNavTypes(TypeRegistry& types) {
    types.enumeration<NavArea>("NavArea", {{"Walkable", int(NavArea::Walkable)}, {"Obstacle", int(NavArea::Obstacle)}});
    types.add<NavMeshSource>("NavMeshSource");
    types.add<NavMeshAgent>("NavMeshAgent");
    types.addSection("navmesh", ValidateSection);
    types.addSceneCheck(CheckSources);
}

}  // namespace engine
