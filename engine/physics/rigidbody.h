#pragma once
// A physics body. Its colliders are those on its object and descendants that have no nearer
// enabled Rigidbody. A dynamic body is moved by the simulation, which writes its pose back to
// the transform after each fixed step; a kinematic body follows its transform and pushes
// dynamic bodies. Moving a dynamic body's transform from code teleports it (velocity kept).
// Disabling the component takes the body out of the simulation: its colliders turn static.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T> class TypeBuilder;
namespace physics_detail {
struct BodyEntry;
class PhysicsWorld;
}  // namespace physics_detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Behaviour {
public:
    // Read when the body is built and checked again at each fixed step, so code may set them
    // directly; the setters below apply at once.
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;

    void SetKinematic(bool kinematic);
    void SetUseGravity(bool gravity);
    void SetMass(float mass);

    // Linear velocity after the last fixed step (world units per second).
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);

    // Forces act during the next fixed step; impulses change the velocity at once.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::BodyEntry* entry_ = nullptr;  // set while registered
    Vec3 velocity_{0, 0, 0};
};

}  // namespace engine
