// Trigger pairs: found after each step from real shape contact, then reported as enter, stay
// and exit callbacks to both objects.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_backend.h"

namespace engine::physics_detail {

namespace {

struct Candidates : btBroadphaseAabbCallback {
    std::vector<ColliderEntry*>& out;
    explicit Candidates(std::vector<ColliderEntry*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* p) override {
        const auto* co = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (co->getUserIndex() == kColliderTag) out.push_back(static_cast<ColliderEntry*>(co->getUserPointer()));
        return true;
    }
};

struct Touch : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Whether two colliders' shapes overlap or touch. Convex pairs need only GJK's distance of the
// shapes' cores (no penetration depth); meshes go through the full contact test.
bool Touching(btCollisionWorld& world, const ColliderEntry& a, const ColliderEntry& b) {
    const btCollisionShape* sa = a.btShape.get();
    const btCollisionShape* sb = b.btShape.get();
    if (sa->isConvex() && sb->isConvex()) {
        const auto* ca = static_cast<const btConvexShape*>(sa);
        const auto* cb = static_cast<const btConvexShape*>(sb);
        const btTransform& ta = a.co->getWorldTransform();
        const btTransform& tb = b.co->getWorldTransform();
        btVector3 guess = tb.getOrigin() - ta.getOrigin();
        if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
        btGjkEpaSolver2::sResults r;
        if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r)) return r.distance <= ca->getMargin() + cb->getMargin();
        if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    }
    Touch touch;
    world.contactPairTest(a.co.get(), b.co.get(), touch);
    return touch.touching;
}

bool MayPair(const ColliderEntry& t, const ColliderEntry& c) {
    if (&t == &c || t.object == c.object) return false;
    if (t.body && t.body == c.body) return false;
    return t.isBody() || c.isBody();
}

struct Event {
    Ref<Collider> a, b;
    std::uint64_t sa, sb;
    World::TriggerPhase phase;
};

bool Live(const Ref<Collider>& c, std::uint64_t serial, const ColliderEntry* entry) {
    return c && entry && entry->serial == serial;
}

}  // namespace

void PhysicsWorld::DropPairs(const ColliderEntry& e) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&e](const TriggerPair& p) { return p.a == &e || p.b == &e; }),
                 pairs_.end());
}

void PhysicsWorld::UpdateTriggers() {
    std::vector<TriggerPair> now;
    std::vector<ColliderEntry*> found;
    for (size_t i = 0; i < triggers_.size(); ++i) {
        ColliderEntry& t = *triggers_[i];
        found.clear();
        Candidates cb(found);
        const btBroadphaseProxy* proxy = t.co->getBroadphaseHandle();
        broadphase_.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, cb);
        for (ColliderEntry* c : found) {
            // Two triggers meet in both lists: test them once, from the older one.
            if (c->trigger && c->serial < t.serial) continue;
            if (!c->inWorld || !MayPair(t, *c)) continue;
            ColliderEntry* lo = t.serial < c->serial ? &t : c;
            ColliderEntry* hi = lo == &t ? c : &t;
            const TriggerPair p{lo, hi, lo->serial, hi->serial, lo->moves, hi->moves};
            // A pair that touched and where neither side has moved since still touches.
            auto before = std::lower_bound(pairs_.begin(), pairs_.end(), p);
            const bool still = before != pairs_.end() && *before == p && before->ma == p.ma && before->mb == p.mb;
            if (!still && !Touching(dynamics_, t, *c)) continue;
            now.push_back(p);
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // Merge the old and new sorted lists into events, in pair order.
    std::vector<Event> events;
    size_t i = 0, j = 0;
    auto add = [&events](const TriggerPair& p, World::TriggerPhase phase) {
        events.push_back({Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.sa, p.sb, phase});
    };
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && pairs_[i] < now[j])) add(pairs_[i++], World::TriggerPhase::Exit);
        else if (i == pairs_.size() || now[j] < pairs_[i]) add(now[j++], World::TriggerPhase::Enter);
        else {
            add(now[j++], World::TriggerPhase::Stay);
            ++i;
        }
    }
    pairs_ = std::move(now);

    // Callbacks may disable, move or destroy anything; each send first checks that both
    // colliders are still the registrations the event was made for.
    for (const Event& ev : events) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? ev.a : ev.b;
            const Ref<Collider>& other = side == 0 ? ev.b : ev.a;
            auto live = [&] {
                return Live(ev.a, ev.sa, ev.a ? ev.a->entry_ : nullptr) && Live(ev.b, ev.sb, ev.b ? ev.b->entry_ : nullptr);
            };
            if (!live()) break;
            GameObject& go = self->gameObject();
            Ref<GameObject> bodyObject;
            if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &go) bodyObject = &rb->gameObject();
            world.SendTrigger(go, *other, ev.phase);
            if (bodyObject && live()) world.SendTrigger(*bodyObject, *other, ev.phase);
        }
    }
}

}  // namespace engine::physics_detail
