/*
 * Lets game code steer a body that lives in the physics backend. OnEnable hands the component to
 * the backend and OnDisable takes it out. In between, entry_ links to the Bullet body, and while
 * it is null the setters only store their value and the force calls do nothing. Velocities and
 * forces also skip kinematic bodies.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_backend.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .state("velocity", &Rigidbody::velocity_)
        .op("SetKinematic", &Rigidbody::SetKinematic)
        .op("SetUseGravity", &Rigidbody::SetUseGravity)
        .op("SetMass", &Rigidbody::SetMass)
        .op("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() { world().get<Physics>().backend().AddBody(*this); }

void Rigidbody::OnDisable() {
    // Unlike OnEnable, this tolerates a world that has no Physics to find.
    if (Physics* p = world().find<Physics>()) p->backend().RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Stored first, because the backend is handed only the component.
    isKinematic = kinematic;
    if (entry_) world().get<Physics>().backend().ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    if (entry_) world().get<Physics>().backend().ApplyBodySettings(*this);
}

void Rigidbody::SetMass(float m) {
    mass = m;
    if (entry_) world().get<Physics>().backend().ApplyBodySettings(*this);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    velocity_ = v;
    // Tests the backend's own flag, which can lag behind a directly assigned isKinematic until the
    // next fixed step. velocity_ has been stored either way.
    if (!entry_ || entry_->kinematic) return;
    entry_->body->setLinearVelocity(physics_detail::ToBt(v));
    // Setting a velocity does not wake a sleeping Bullet body.
    entry_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return entry_ ? physics_detail::FromBt(entry_->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!entry_ || entry_->kinematic) return;
    entry_->body->setAngularVelocity(physics_detail::ToBt(w));
    entry_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!entry_ || entry_->kinematic) return;
    btRigidBody& b = *entry_->body;
    const btVector3 f = physics_detail::ToBt(force);
    // Bullet keeps the inverse mass: 0.5 gives m = 2. An inverse of 0 means immovable, and m = 0
    // avoids the division.
    const btScalar m = b.getInvMass() > 0 ? 1 / b.getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides by the mass again, so with mass 2 an acceleration of 3 needs a force of
        // 6.
        case ForceMode::Acceleration: b.applyCentralForce(f * m); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!entry_ || entry_->kinematic) return;
    btRigidBody& b = *entry_->body;
    const btVector3 t = physics_detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // Torque as an angular acceleration or velocity change, whatever the inertia.
        case ForceMode::Acceleration: {
            const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
            // Torque is inertia times angular acceleration, so the inverse tensor is inverted
            // back. A zero determinant has no inverse, and no torque is applied.
            if (inv.determinant() != 0) b.applyTorque(inv.inverse() * t);
            break;
        }
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    b.activate(true);
}

// False for unregistered and kinematic bodies.
bool Rigidbody::IsSleeping() const { return entry_ && !entry_->kinematic && !entry_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (entry_) entry_->body->activate(true);
}

}  // namespace engine
