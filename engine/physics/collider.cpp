/*
 * Ties a collider's time in the physics world to its enabled state and finds the body it belongs
 * to.
 */
#include "engine/physics/collider.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_backend.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& t) { t.field("isTrigger", &Collider::isTrigger); }

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the entry decides, and an entry without a body means static. Otherwise the
    // hierarchy is searched.
    if (entry_) return entry_->body ? entry_->body->rb : nullptr;
    return physics_detail::NearestEnabledBody(gameObject());
}

void Collider::OnEnable() { world().get<Physics>().backend().AddCollider(*this); }

void Collider::OnDisable() {
    // Physics may be absent here, and then there is no registration to undo.
    if (Physics* p = world().find<Physics>()) p->backend().RemoveCollider(*this);
}

}  // namespace engine
