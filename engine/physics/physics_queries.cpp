// Rays, sphere casts and overlap tests against the colliders' objects.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/physics_backend.h"

namespace engine::physics_detail {

namespace {

// The cap also makes an infinite maxDistance usable: the end point is computed as origin + dir *
// maxDistance, which has to be finite.
constexpr float kMaxCastDistance = 1e5f;  // an "infinite" cast stops here
// Compared with a distance in world units, not with Bullet's hit fraction.
constexpr float kStartSlop = 1e-5f;       // a sweep hit this close to the start is an overlap there

// Bullet reports some normals in the hit object's own space; those are rotated by its basis. A
// zero-length normal is returned as it is, since dividing by its length would give NaN.
btVector3 WorldNormal(const btVector3& n, bool inWorld, const btCollisionObject* co) {
    btVector3 w = inWorld ? n : co->getWorldTransform().getBasis() * n;
    const btScalar len = w.length();
    return len > 0 ? w / len : w;
}

// The cast is unchecked. A simulated body's user pointer is a BodyEntry, so the filter must
// already have kept those objects out.
ColliderEntry* EntryOf(const btCollisionObject* co) { return static_cast<ColliderEntry*>(co->getUserPointer()); }

// Keeps the nearest hit of each collider.
void Keep(std::vector<SweepHit>& hits, ColliderEntry* e, float distance, const Vec3& point, const Vec3& normal) {
    // A mesh can report several triangles in one cast, in no set order. Hits at 5 and then 3 on
    // the same collider leave one hit at 3; on a tie the first one stays.
    for (SweepHit& h : hits)
        if (h.entry == e) {
            if (distance < h.distance) h = {e, distance, point, normal};
            return;
        }
    hits.push_back({e, distance, point, normal});
}

// Runs in two modes: with `all` set it gathers one hit per collider in `hits`, otherwise it
// narrows down to the nearest in `best`. The filter is held by reference and must outlive the
// callback.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    const btVector3 from, to;
    const float length;
    const bool all;
    SweepHit best;
    std::vector<SweepHit> hits;

    RayCallback(const QueryFilter& f, const btVector3& a, const btVector3& b, float len, bool keepAll)
        : filter(f), from(a), to(b), length(len), all(keepAll) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The fraction runs from 0 at `from` to 1 at `to`, so `length` must be the real distance
        // between them: 0.25 of a 40 unit ray is 10.
        const float d = r.m_hitFraction * length;
        const Vec3 point = FromBt(from.lerp(to, r.m_hitFraction));
        const Vec3 normal = FromBt(WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject));
        ColliderEntry* e = EntryOf(r.m_collisionObject);
        if (all) {
            Keep(hits, e, d, point, normal);
            // Returning the fraction unchanged keeps the ray at full length, so colliders behind
            // this one are still reported.
            return m_closestHitFraction;
        }
        // Shortening the ray to this hit makes Bullet drop anything farther, so the last hit
        // stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = {e, d, point, normal};
        return r.m_hitFraction;
    }
};

// Same two modes as the ray callback, but without back-face filtering, so mesh triangles count
// from both sides.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    const float length;
    const bool all;
    SweepHit best;
    std::vector<SweepHit> hits;

    SweepCallback(const QueryFilter& f, float len, bool keepAll) : filter(f), length(len), all(keepAll) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const float d = r.m_hitFraction * length;
        // The fraction is left alone here, so an overlapped collider does not hide those farther
        // along. With a length of 10, fractions up to 1e-6 are dropped.
        if (d <= kStartSlop) return m_closestHitFraction;  // the sphere starts overlapping it
        const Vec3 normal = FromBt(WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject));
        ColliderEntry* e = EntryOf(r.m_hitCollisionObject);
        if (all) {
            // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it needs
            // no transform.
            Keep(hits, e, d, FromBt(r.m_hitPointLocal), normal);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        best = {e, d, FromBt(r.m_hitPointLocal), normal};
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<ColliderEntry*> found;

    OverlapCallback(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report contact points for shapes that are still slightly apart; a positive
        // distance is such a gap. Exact touching, at 0, counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either of the two objects, and it has no ColliderEntry behind it,
        // so the other one must be picked.
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderEntry* e = EntryOf(other);
        // One collider can yield many contact points but is listed once.
        if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

// Normalises the direction and clamps the length; false when the cast can hit nothing.
bool Prepare(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& dir) {
    // maxDistance is changed in place: callers must use the clamped value for both the end point
    // and the callback's length, or the reported distances would be wrong.
    if (!(maxDistance > 0)) return false;  // also false for NaN
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length fails too; a zero direction has no
    // heading to normalise.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    dir = direction / len;
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    return true;
}

void SortHits(std::vector<SweepHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const SweepHit& a, const SweepHit& b) {
        // Equal distances fall back to registration order, so the result does not depend on the
        // order in which Bullet reports hits.
        return a.distance != b.distance ? a.distance < b.distance : a.entry->serial < b.entry->serial;
    });
}

}  // namespace

// Invalid input returns before SyncIfStale, so it costs no synchronisation. The radius test also
// rejects NaN.
std::optional<SweepHit> PhysicsWorld::Cast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                           const QueryFilter& filter) {
    Vec3 dir;
    if (!Prepare(origin, direction, maxDistance, dir) || !(radius >= 0)) return std::nullopt;
    SyncIfStale();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    // A zero radius is cast as a true ray, which brings the ray rule of hitting mesh triangles
    // from the front only.
    if (radius == 0) {
        RayCallback cb(filter, from, to, maxDistance, false);
        dynamics_.rayTest(from, to, cb);
        // A null entry is the sign of a miss, since each accepted hit sets it.
        if (!cb.best.entry) return std::nullopt;
        return cb.best;
    }
    btSphereShape sphere(radius);
    SweepCallback cb(filter, maxDistance, false);
    // Both transforms have the identity rotation, so the sphere is only translated from start to
    // end.
    dynamics_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.best.entry) return std::nullopt;
    return cb.best;
}

std::vector<SweepHit> PhysicsWorld::CastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                            const QueryFilter& filter) {
    Vec3 dir;
    if (!Prepare(origin, direction, maxDistance, dir) || !(radius >= 0)) return {};
    SyncIfStale();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    std::vector<SweepHit> hits;
    if (radius == 0) {
        RayCallback cb(filter, from, to, maxDistance, true);
        dynamics_.rayTest(from, to, cb);
        hits = std::move(cb.hits);
    } else {
        btSphereShape sphere(radius);
        SweepCallback cb(filter, maxDistance, true);
        dynamics_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
        hits = std::move(cb.hits);
    }
    // Hits arrive in the order Bullet visits the colliders, so nearest first has to be established
    // here.
    SortHits(hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::Overlap(const Vec3& center, float radius, const QueryFilter& filter) {
    if (!(radius >= 0) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return {};
    SyncIfStale();
    // A zero radius becomes a tiny sphere, which makes the query a point test.
    btSphereShape sphere(std::max(radius, 1e-6f));
    // The probe is never added to the world; contactTest takes it directly, and it lives only for
    // this call, as does its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(filter, &probe);
    dynamics_.contactTest(&probe, cb);
    // Serials grow with registration, so sorting by them gives callers a stable order.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderEntry* e : cb.found) out.push_back(e->collider);
    return out;
}

}  // namespace engine::physics_detail
