/*
 * Holds triangles set in code and condenses the choice of mesh into a key, so that the physics
 * world can notice a change without comparing triangles.
 */
#include "engine/physics/mesh_collider.h"

#include <functional>

#include "engine/core/type_registry.h"

namespace engine {

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    triangles_.vertices = std::move(vertices);
    triangles_.indices = std::move(indices);
    hasTriangles_ = true;
    // The revision changes the key even if the new triangles equal the old; the shapeEdits count
    // is what prompts the physics world to recheck.
    ++revision_;
    physics_detail::shapeEdits.fetch_add(1, std::memory_order_relaxed);
}

void MeshCollider::ClearTriangles() {
    triangles_ = {};
    hasTriangles_ = false;
    ++revision_;
    physics_detail::shapeEdits.fetch_add(1, std::memory_order_relaxed);
}

ColliderShape MeshCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Carrying the convex flag in size.x makes toggling it alter the shape comparison.
    s.size = Vec3(convex ? 1 : 0, 0, 0);
    // While triangles set in code are in force, renaming `mesh` leaves the key alone.
    const std::uint64_t name = hasTriangles_ ? 0 : std::hash<std::string>{}(mesh);
    s.meshKey = name ^ (revision_ * 0x9E3779B97F4A7C15ull);
    return s;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>().field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

}  // namespace engine
