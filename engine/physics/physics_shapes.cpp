// Bullet shapes from collider descriptions, with the object's world scale applied.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_backend.h"

namespace engine::physics_detail {

namespace {

constexpr float kMinExtent = 1e-4f;  // a flat or zero-scaled shape keeps a sliver of thickness
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.004f;  // added outside a hull: kept small so hits stay close

// Replaces NaN and infinity with the fallback, so that a bad field or scale gives a usable shape
// instead of spreading through the later arithmetic.
float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

// Size is the full edge length and Bullet wants half of it: an edge of 2 at scale 3 becomes a half
// extent of 3.
std::unique_ptr<btCollisionShape> MakeBox(const Vec3& size, const Vec3& scale) {
    const btVector3 half(std::max(std::abs(Finite(size.x) * scale.x) * 0.5f, kMinExtent),
                         std::max(std::abs(Finite(size.y) * scale.y) * 0.5f, kMinExtent),
                         std::max(std::abs(Finite(size.z) * scale.z) * 0.5f, kMinExtent));
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(kBoxMargin, half[half.minAxis()]));
    return box;
}

// Expects a scale without negative parts, which BuildShape provides. The radius grows with the
// larger of the two scales across the axis, the height with the scale along it.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis, const Vec3& scale) {
    const float axisScale = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::abs(Finite(radius)) * across, kMinExtent);
    const float h = std::abs(Finite(height)) * axisScale;
    // The height counts both round caps, but Bullet wants just the straight part between them:
    // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
    const float cylinder = std::max(h - 2 * r, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace

// The entry must be out of Bullet's world, and its body's shape released, before this frees the
// old shapes. If no shape results, built stays false and Place and RebuildBody pass the collider
// over.
void PhysicsWorld::BuildShape(ColliderEntry& e, const ColliderShape& s, const Vec3& scale) {
    e.shape = s;
    e.scale = scale;
    e.built = false;
    e.concave = false;
    e.hull.reset();
    // Goes before the triangles, because a triangle mesh shape holds a bare pointer to them.
    e.btShape.reset();
    e.triangles.reset();
    e.points.clear();
    const Vec3 a(std::abs(Finite(scale.x, 1)), std::abs(Finite(scale.y, 1)), std::abs(Finite(scale.z, 1)));

    switch (s.kind) {
        case ColliderShape::Kind::Box:
            e.btShape = MakeBox(s.size, a);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            e.btShape = std::make_unique<btSphereShape>(
                std::max(std::abs(Finite(s.size.x)) * std::max(a.x, std::max(a.y, a.z)), kMinExtent));
            break;
        case ColliderShape::Kind::Capsule:
            e.btShape = MakeCapsule(s.size.x, s.size.y, std::clamp(int(s.size.z), 0, 2), a);
            break;
        case ColliderShape::Kind::Mesh: {
            const auto* mc = dynamic_cast<const MeshCollider*>(e.collider);
            if (!mc) return;
            MeshData data;
            if (const MeshData* own = mc->triangles()) data = *own;
            else if (!(meshSource && meshSource(*mc, data)) && !PrimitiveMesh(mc->mesh.get(), data)) {
                world.log().Error("MeshCollider on \"" + e.object->path() + "\": unknown mesh \"" + mc->mesh.get() +
                                  "\" (no renderer mesh, and not Cube, Plane or Quad)");
                return;
            }
            if (std::string why = data.Problem(); !why.empty()) {
                world.log().Error("MeshCollider on \"" + e.object->path() + "\": " + why);
                return;
            }
            const Vec3 sc(Finite(scale.x, 1), Finite(scale.y, 1), Finite(scale.z, 1));
            // Scale (-1, 1, 1) has product -1 and swaps two corners of each triangle below; (-1,
            // -1, 1) has product 1, a plain rotation, and swaps nothing.
            const bool mirrored = sc.x * sc.y * sc.z < 0;  // a mirror flips which side triangles face
            for (const Vec3& v : data.vertices) e.points.push_back(ToBt(v * sc));
            if (s.size.x != 0) {  // convex
                auto hull = std::make_unique<btConvexHullShape>();
                for (const btVector3& p : e.points) hull->addPoint(p, false);
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                e.btShape = std::move(hull);
                // The hull keeps its own copy of the points. The concave branch leaves them in
                // place, since SimulationShape may need them later.
                e.points.clear();
            } else {
                e.triangles = std::make_unique<btTriangleMesh>(true, false);
                // One or two indices left over at the end form no triangle and are skipped.
                for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
                    const btVector3& p0 = e.points[size_t(data.indices[i])];
                    const btVector3& p1 = e.points[size_t(data.indices[i + 1])];
                    const btVector3& p2 = e.points[size_t(data.indices[i + 2])];
                    if (mirrored) e.triangles->addTriangle(p0, p2, p1);
                    else e.triangles->addTriangle(p0, p1, p2);
                }
                e.btShape = std::make_unique<btBvhTriangleMeshShape>(e.triangles.get(), true, true);
                e.concave = true;
            }
            break;
        }
    }
    e.built = e.btShape != nullptr;
}

// Static and kinematic use gets the real shape. The hull for a dynamic body is built on first
// request and kept until BuildShape resets it, so the returned pointer must not outlive the next
// BuildShape.
btCollisionShape* PhysicsWorld::SimulationShape(ColliderEntry& e, bool dynamic) {
    if (!dynamic || !e.concave) return e.btShape.get();
    // Triangle meshes cannot be moved by the solver; a dynamic body collides as their hull.
    if (!e.hull) {
        e.hull = std::make_unique<btConvexHullShape>();
        for (const btVector3& p : e.points) e.hull->addPoint(p, false);
        e.hull->recalcLocalAabb();
        e.hull->setMargin(kHullMargin);
    }
    return e.hull.get();
}

}  // namespace engine::physics_detail
