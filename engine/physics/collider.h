#pragma once
// Base of every collider. A collider takes part in physics while it is enabled and its object
// is active in hierarchy; the object's layer (0 to 31) decides which queries and pairs see it.
// A collider belongs to the nearest enabled Rigidbody on its object or an ancestor (that body
// moves it); without one it is static and follows its transform.
#include <atomic>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

namespace engine {

class Rigidbody;
template <class T> class TypeBuilder;
namespace physics_detail {
struct ColliderEntry;
class PhysicsWorld;
}  // namespace physics_detail

namespace physics_detail {
// Counts writes to any collider's shape fields, in every world. The physics world rechecks the
// fields of all its colliders only when this moved, so colliders nobody touches cost nothing.
inline std::atomic<std::uint64_t> shapeEdits{0};
}  // namespace physics_detail

// A collider field that reads like its value and counts the writes that change it.
template <class T>
class ShapeValue {
public:
    ShapeValue() = default;
    ShapeValue(const T& v) : v_(v) {}  // NOLINT: reads and writes like a plain T
    ShapeValue(const ShapeValue&) = default;
    ShapeValue& operator=(const ShapeValue& o) { return *this = o.v_; }
    ShapeValue& operator=(const T& v) {
        if (!(v_ == v)) {
            v_ = v;
            physics_detail::shapeEdits.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    operator const T&() const { return v_; }  // NOLINT
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }

private:
    template <class, class> friend struct FieldCodec;
    // For copies into a collider just made (Instantiate): new colliders are checked anyway.
    void Assign(const T& v) { v_ = v; }
    T v_{};
};

template <class T>
struct FieldCodec<ShapeValue<T>> {
    static void read(const json& j, ShapeValue<T>& v, ReadContext& ctx) {
        T t = v.get();
        FieldCodec<T>::read(j, t, ctx);
        v = t;
    }
    static json write(const ShapeValue<T>& v, const TypeRegistry& types) { return FieldCodec<T>::write(v.get(), types); }
    static void copy(const ShapeValue<T>& s, ShapeValue<T>& d, const RefRemap& m) {
        T t = d.get();
        FieldCodec<T>::copy(s.get(), t, m);
        d.Assign(t);
    }
};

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
    ShapeValue<bool> isTrigger = false;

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
