/*
 * Public face of the physics world: it owns the PhysicsWorld, steps it in the PhysicsStep stage
 * and forwards queries and settings to it. Queries follow one path: mask and trigger choice become
 * a QueryFilter, the backend searches, and sweep hits are converted to RaycastHit, while overlaps
 * return colliders directly. Rays and sphere casts share the same backend calls and differ only in
 * the radius. Changing gravity or the mesh source also updates what is already in the world.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_backend.h"

namespace engine {

using physics_detail::QueryFilter;
using physics_detail::SweepHit;

namespace {

QueryFilter FilterOf(LayerMask mask, QueryTriggers triggers) {
    QueryFilter f;
    f.mask = mask.bits;
    // Only Collide lets triggers into the results; any other value leaves them out.
    f.triggers = triggers == QueryTriggers::Collide;
    return f;
}

RaycastHit ToHit(const SweepHit& h) {
    RaycastHit r;
    // The entry is dereferenced unchecked, so it must still be registered when the hit is
    // converted. The result keeps the collider pointer and not the entry.
    r.collider = h.entry->collider;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    return r;
}

}  // namespace

// A hit with no collider, as in a default-made RaycastHit, yields null from these accessors
// instead of dereferencing.
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
// Looked up at the time of the call, so the answer can differ from the body at the time of the
// hit.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// The PhysicsWorld is built in the initializer list, before the hook is set, because OnStage uses
// impl_ without a null check.
Physics::Physics(World& world) : Service(world), impl_(std::make_unique<physics_detail::PhysicsWorld>(world)) {
    world.Hook(Stage::PhysicsStep, *this);
}

// Defined here because unique_ptr needs the complete PhysicsWorld type to delete it, and
// physics_backend.h provides that.
Physics::~Physics() = default;

void Physics::OnStage(Stage stage) {
    // Steps by the fixed delta, not the frame's, so each step covers the same game time while that
    // setting is unchanged.
    if (stage == Stage::PhysicsStep) impl_->FixedStep(world().time().fixedDeltaTime());
}

Vec3 Physics::gravity() const { return physics_detail::FromBt(impl_->dynamics().getGravity()); }

void Physics::SetGravity(const Vec3& g) {
    // Set on the world first, so bodies added later pick it up.
    impl_->dynamics().setGravity(physics_detail::ToBt(g));
    // Bodies copy the world's gravity when added; give it to those already there.
    auto& objects = impl_->dynamics().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getUserIndex() == physics_detail::kBodyTag) {
            // The user pointer is untyped, so this cast is valid only after the kBodyTag test
            // above; other collision objects are skipped.
            auto* b = static_cast<physics_detail::BodyEntry*>(objects[i]->getUserPointer());
            // Bodies with gravity switched off are not given the new value.
            if (b->gravity) b->body->setGravity(physics_detail::ToBt(g));
            // Bullet doesn't simulate sleeping bodies, so one at rest would ignore the new gravity
            // until something woke it. Passing true forces activation for static and kinematic
            // bodies too.
            b->body->activate(true);
        }
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers) const {
    // A ray is a cast of radius 0.
    auto h = impl_->Cast(origin, 0, direction, maxDistance, FilterOf(mask, triggers));
    if (!h) return std::nullopt;
    return ToHit(*h);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    // Hits keep the order in which CastAll returns them; no sorting happens here.
    for (const SweepHit& h : impl_->CastAll(origin, 0, direction, maxDistance, FilterOf(mask, triggers)))
        out.push_back(ToHit(h));
    return out;
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    // Same route as Raycast, with the sphere's radius in place of 0.
    auto h = impl_->Cast(origin, radius, direction, maxDistance, FilterOf(mask, triggers));
    if (!h) return std::nullopt;
    return ToHit(*h);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    for (const SweepHit& h : impl_->CastAll(origin, radius, direction, maxDistance, FilterOf(mask, triggers)))
        out.push_back(ToHit(h));
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) const {
    return impl_->Overlap(center, radius, FilterOf(mask, triggers));
}

void Physics::SyncTransforms() { impl_->Sync(); }

void Physics::SetMeshSource(MeshSource source) {
    // The source must be stored before RefreshMeshes runs, so that the refresh works with the new
    // one.
    impl_->meshSource = std::move(source);
    impl_->RefreshMeshes();
}

size_t Physics::colliderCount() const { return impl_->colliderCount(); }
size_t Physics::bodyCount() const { return impl_->bodyCount(); }

}  // namespace engine
