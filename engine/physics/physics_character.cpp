// Character motion: collide-and-slide of an upright capsule, in three passes (up by the step
// offset, across with sliding, back down), after pushing it out of anything it overlaps.
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_backend.h"

namespace engine::physics_detail {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-6f;
constexpr float kPenetrationSlop = 1e-3f;

// The nearest blocking hit of a sweep: only surfaces the motion goes into count, so a capsule
// resting against a wall can always move away from it or along it.
struct CharacterSweepCallback final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 dir;
    float length;
    SweepHit best;

    CharacterSweepCallback(const QueryFilter& f, const btVector3& d, float len) : filter(f), dir(d), length(len) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = {static_cast<ColliderEntry*>(r.m_hitCollisionObject->getUserPointer()), r.m_hitFraction * length,
                FromBt(r.m_hitPointLocal), FromBt(n)};
        return r.m_hitFraction;
    }
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self;
    float deepest = -kPenetrationSlop;
    btVector3 push{0, 0, 0};

    PenetrationCallback(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= deepest) return 0;
        deepest = d;
        // The normal points from the second object to the first.
        const btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push = n * -d;
        return 0;
    }
};

QueryFilter CharacterFilter(const ColliderEntry& e) {
    QueryFilter f;
    f.mask = 0xFFFFFFFFu;
    f.triggers = false;
    f.ignoreTree = e.object;
    return f;
}

}  // namespace

std::optional<SweepHit> PhysicsWorld::CharacterSweep(const ColliderEntry& e, const Vec3& from, const Vec3& delta,
                                                     float skin) {
    const float len = glm::length(delta);
    if (len < kMinMove) return std::nullopt;
    const Vec3 dir = delta / len;
    const float cast = len + skin;
    CharacterSweepCallback cb(CharacterFilter(e), ToBt(dir), cast);
    const auto* shape = static_cast<const btConvexShape*>(e.btShape.get());
    dynamics_.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                              btTransform(btQuaternion::getIdentity(), ToBt(from + dir * cast)), cb);
    if (!cb.best.entry) return std::nullopt;
    return cb.best;
}

// Moves `pos` by `delta`, or up to `skin` short of the first blocking surface (the returned hit,
// its distance replaced by the distance actually moved).
std::optional<SweepHit> PhysicsWorld::CharacterStep(const ColliderEntry& e, Vec3& pos, const Vec3& delta, float skin) {
    std::optional<SweepHit> hit = CharacterSweep(e, pos, delta, skin);
    if (!hit) {
        pos += delta;
        return std::nullopt;
    }
    const float len = glm::length(delta);
    const float moved = std::clamp(hit->distance - skin, 0.0f, len);
    pos += delta * (moved / len);
    hit->distance = moved;
    return hit;
}

bool PhysicsWorld::RecoverFromPenetration(ColliderEntry& e, Vec3& pos) {
    bool pushed = false;
    for (int i = 0; i < 4; ++i) {
        e.co->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
        PenetrationCallback cb(CharacterFilter(e), e.co.get());
        dynamics_.contactTest(e.co.get(), cb);
        if (cb.deepest >= -kPenetrationSlop) break;
        pos += FromBt(cb.push);
        pushed = true;
    }
    return pushed;
}

// A steep contact may be the rim of a step with flat ground beside it: look at the face there.
bool PhysicsWorld::GroundBelowIsWalkable(const ColliderEntry& e, const SweepHit& hit, float cosLimit) {
    if (hit.normal.y >= cosLimit) return true;
    Vec3 across(hit.normal.x, 0, hit.normal.z);
    const float len = glm::length(across);
    if (len < 1e-4f) return false;
    across /= len;
    const Vec3 from = hit.point - across * 0.02f + Vec3(0, 0.05f, 0);
    QueryFilter f = CharacterFilter(e);
    std::optional<SweepHit> face = Cast(from, 0, Vec3(0, -1, 0), 0.1f, f);
    return face && face->normal.y >= cosLimit;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion) {
    ColliderEntry* entry = cc.entry_;
    const bool wasGrounded = cc.isGrounded();
    cc.flags_ = CollisionFlags::None;
    cc.velocity_ = Vec3(0);
    if (!entry || !std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return cc.flags_;
    SyncIfStale();
    SyncCollider(*entry);  // height or radius may have changed since (crouching)
    ColliderEntry& e = *entry;
    if (!e.built) return cc.flags_;

    Transform& t = cc.transform();
    const Vec3 across(motion.x, 0, motion.z);
    const bool movesAcross = glm::length(across) > kMinMove;
    // Standing still where the last Move left it, with nothing moved against it: the sweeps
    // would find what they found then (nothing for no motion, the same ground for a push down).
    CharacterRest& rest = *e.rest;
    if (rest.valid && !movesAcross && motion.y <= 0 && (motion.y == 0 || rest.grounded) &&
        rest.position == t.position() && rest.shape == e.shape && rest.scale == e.scale) {
        cc.flags_ = motion.y < 0 ? CollisionFlags::Below : CollisionFlags::None;
        return cc.flags_;
    }
    const Vec3 offset = e.shape.center * e.scale;
    const Vec3 start = t.position() + offset;
    Vec3 base = start;
    const bool pushed = RecoverFromPenetration(e, base);

    const float skin = std::max(cc.skinWidth, 1e-3f);
    const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    const Vec3 up(0, 1, 0);

    auto attempt = [&](float stepUp, Vec3& pos, CollisionFlags& flags) {
        // Returns false when the step landed on ground too steep to have climbed.
        pos = base;
        flags = CollisionFlags::None;
        const float rise = stepUp + std::max(motion.y, 0.0f);
        float climbed = 0;
        if (rise > 0) {
            const float before = pos.y;
            if (CharacterStep(e, pos, up * rise, skin) && motion.y > 0) flags |= CollisionFlags::Above;
            climbed = pos.y - before;
        }
        Vec3 remaining = across;
        Vec3 lastNormal(0);
        for (int i = 0; i < kSlideIterations && movesAcross && glm::length(remaining) > kMinMove; ++i) {
            const float len = glm::length(remaining);
            std::optional<SweepHit> hit = CharacterStep(e, pos, remaining, skin);
            if (!hit) break;
            Vec3 n = hit->normal;
            if (n.y < cosLimit) {  // walls and steep slopes block like upright walls
                flags |= CollisionFlags::Sides;
                n.y = 0;
                const float nl = glm::length(n);
                if (nl < 1e-4f) break;
                n /= nl;
            }
            Vec3 left = remaining * (1 - hit->distance / len);
            left -= n * glm::dot(left, n);
            if (i > 0 && glm::dot(left, lastNormal) < 0) {  // into a corner: follow the crease
                Vec3 crease = glm::cross(lastNormal, n);
                const float cl = glm::length(crease);
                if (cl < 1e-4f) break;
                crease /= cl;
                left = crease * glm::dot(left, crease);
            }
            lastNormal = n;
            remaining = left;
        }
        const float drop = std::min(climbed, stepUp) + std::max(-motion.y, 0.0f);
        if (drop > 0) {
            if (std::optional<SweepHit> hit = CharacterStep(e, pos, -up * drop, skin)) {
                flags |= CollisionFlags::Below;
                if (stepUp > 0 && pos.y > base.y + 1e-4f && !GroundBelowIsWalkable(e, *hit, cosLimit)) return false;
            }
        }
        return true;
    };

    Vec3 pos;
    CollisionFlags flags;
    // Steps are climbed from the ground only, not in mid-air.
    const float stepUp = wasGrounded && movesAcross && motion.y <= 0 ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    if (!attempt(stepUp, pos, flags)) {
        attempt(0, pos, flags);
    } else if (stepUp > 0 && HasAny(flags, CollisionFlags::Sides)) {
        // Blocked with the step's lift: what stopped it may stand only in the lifted path (a
        // lintel just above the head), so the move is also made without the lift, and the
        // one that got farther across wins.
        Vec3 flatPos;
        CollisionFlags flatFlags;
        auto across2 = [&](const Vec3& p) { return (p.x - base.x) * (p.x - base.x) + (p.z - base.z) * (p.z - base.z); };
        if (attempt(0, flatPos, flatFlags) && across2(flatPos) > across2(pos) + 1e-8f) {
            pos = flatPos;
            flags = flatFlags;
        }
    }

    t.SetPosition(pos - offset);
    e.keys = KeysOf(t, nullptr);
    MovePose(e);
    kinematicMoved_ = kinematicMoved_ || pos != start;
    cc.flags_ = flags;
    // Clear of everything now (nothing pushed it out first): a later Move with no motion across
    // may skip its sweeps until something near changes.
    rest.valid = !pushed;
    rest.grounded = HasAny(flags, CollisionFlags::Below) && !movesAcross && glm::length(pos - start) < 1e-5f;
    if (motion.y < 0 && !rest.grounded) rest.valid = false;
    rest.position = t.position();  // turning does not matter: the capsule stays upright
    rest.shape = e.shape;
    rest.scale = e.scale;
    if (rest.valid) {
        // Reach: what any of the skipped sweeps could have touched.
        btVector3 mn, mx;
        e.co->getCollisionShape()->getAabb(e.co->getWorldTransform(), mn, mx);
        const btVector3 margin(skin + 0.05f, skin + 0.05f + std::max(cc.stepOffset, 0.0f), skin + 0.05f);
        rest.reachMin = mn - margin;
        rest.reachMax = mx + margin;
    }
    const float dt = world.time().deltaTime();
    cc.velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
    return flags;
}

}  // namespace engine::physics_detail
