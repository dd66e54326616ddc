/*
 * Turns a scene object into one box of navigation geometry. LocalBox picks the box, AddTo passes
 * it on with the object's matrix, and enabling or disabling merely marks the mesh dirty, leaving
 * the rebuild to the NavMesh service.
 */
#include "engine/nav/nav_mesh_source.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

#if defined(DH_NAV_WITH_PHYSICS) && __has_include("engine/physics/box_collider.h")
#include "engine/physics/box_collider.h"
// Without this define LocalBox compiles to the component's own fields alone.
#define DH_NAV_BOX_COLLIDER 1
#endif

namespace engine {

void NavMeshSource::Describe(TypeBuilder<NavMeshSource>& t) {
    t.field("area", &NavMeshSource::area).field("center", &NavMeshSource::center).field("size", &NavMeshSource::size);
}

void NavMeshSource::LocalBox(Vec3& boxCenter, Vec3& boxSize) const {
#ifdef DH_NAV_BOX_COLLIDER
    if (const BoxCollider* box = GetComponent<BoxCollider>()) {
        boxCenter = box->center;
        boxSize = box->size;
        return;
    }
#endif
    boxCenter = center;
    boxSize = size;
}

bool NavMeshSource::AddTo(NavGeometry& geometry) const {
    Vec3 c, s;
    LocalBox(c, s);
    // Asking for "greater than zero" and negating it refuses a NaN size as well as zero and
    // negative ones.
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) return false;
    geometry.AddBox(transform().localToWorldMatrix(), c, s, area);
    return true;
}

void NavMeshSource::OnEnable() { world().get<NavMesh>().MarkDirty(); }

void NavMeshSource::OnDisable() {
    // With no NavMesh in the world there is nothing to mark, so a null result is skipped.
    if (NavMesh* mesh = world().find<NavMesh>()) mesh->MarkDirty();
}

}  // namespace engine
