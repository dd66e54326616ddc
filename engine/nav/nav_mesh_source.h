#pragma once
// Marks its object as navigation geometry: a walkable floor or an obstacle, as a box.
//
// The box is the object's BoxCollider when it has one (its center and size, in the object's
// local space, scaled and turned by the transform); otherwise this component's own `center`
// and `size`, read the same way, so scenes can mark nav geometry without physics. Only active
// and enabled sources count; activating or deactivating one rebuilds the mesh.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

template <class T> class TypeBuilder;

class NavMeshSource final : public Behaviour {
public:
    NavArea area = NavArea::Walkable;
    Vec3 center{0, 0, 0};  // used when the object has no BoxCollider
    Vec3 size{1, 1, 1};

    // The box in object-local space: the collider's, or this component's own.
    void LocalBox(Vec3& boxCenter, Vec3& boxSize) const;
    // Adds the box, in world space, to `geometry`. False (nothing added) for a box with a
    // size that is not positive on every axis.
    bool AddTo(NavGeometry& geometry) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavMeshSource>& t);
};

}  // namespace engine
