#pragma once
// Base of every collider. A collider takes part in physics while it is enabled and its object
// is active in hierarchy; the object's layer (0 to 31) decides which queries and pairs see it.
// A collider belongs to the nearest enabled Rigidbody on its object or an ancestor (that body
// moves it); without one it is static and follows its transform.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
template <class T> class TypeBuilder;
namespace physics_detail {
struct ColliderEntry;
class PhysicsWorld;
}  // namespace physics_detail

// The shape a collider asks for, in its object's space before scale. The physics step compares
// it with what it built, so field changes made by code are picked up at the next step.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    // Box: full size. Sphere: x = radius. Capsule: x = radius, y = height (caps included),
    // z = axis (0 x, 1 y, 2 z).
    Vec3 size{1, 1, 1};
    std::uint64_t meshKey = 0;  // meshes: changes whenever the mesh source changes

    bool operator==(const ColliderShape& o) const {
        return kind == o.kind && center == o.center && size == o.size && meshKey == o.meshKey;
    }
    bool operator!=(const ColliderShape& o) const { return !(*this == o); }
};

class Collider : public Behaviour {
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and blocks nothing.
    bool isTrigger = false;

    // The body that moves this collider, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shapeDesc() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    Collider() = default;

private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::ColliderEntry* entry_ = nullptr;  // set while registered
};

}  // namespace engine
