// Registration of colliders and bodies, synchronisation with transforms, and the fixed step.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_backend.h"

namespace engine::physics_detail {

namespace {

// Folds a value into a running hash. The result depends on the order of the values, so swapping
// two ancestors changes the key.
void Mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Accepts offsets under a millionth of a unit. The absolute value of w is used because q and -q
// are the same rotation.
bool NearlyIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1) < 1e-6f;
}

constexpr int kBodyMask = kGroupStatic | kGroupBody | kGroupCharacter;

// NaN differs from itself, so a plain comparison would see a NaN mass as changed and rebuild the
// body at every sync.
bool SameMass(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// Hashes the chain from a transform up to its root, so that a change anywhere above shows without
// comparing matrices. For a collider C under P under a body B under R, pose and structure cover
// all four, while local covers C and P. Structure leaves out the versions, so it changes with
// parenting but not with movement.
ChainKeys KeysOf(const Transform& t, const Transform* bodyTransform) {
    ChainKeys k;
    bool below = bodyTransform != nullptr;
    for (const Transform* p = &t; p; p = p->parent()) {
        const auto ptr = std::uint64_t(reinterpret_cast<std::uintptr_t>(p));
        if (p == bodyTransform) below = false;
        Mix(k.pose, ptr);
        Mix(k.pose, p->version());
        Mix(k.structure, ptr);
        if (below) {
            Mix(k.local, ptr);
            Mix(k.local, p->version());
        }
    }
    return k;
}

// The search starts at the object itself and gives null when neither it nor an ancestor has an
// enabled body.
Rigidbody* NearestEnabledBody(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// Bullet's rigid bodies are turned away by their tag, so a query hits the collider objects and
// does not report a body's shape a second time. The layer picks a mask bit: layer 3 needs the bit
// of value 8.
bool QueryFilter::Accepts(const btCollisionObject* co) const {
    if (co->getUserIndex() != kColliderTag) return false;
    const auto* e = static_cast<const ColliderEntry*>(co->getUserPointer());
    if (!((mask >> e->object->layer()) & 1u)) return false;
    if (e->collider->isTrigger && !triggers) return false;
    // Walks up from the collider, so an object and everything below it can be left out, for
    // instance a caster's own colliders.
    if (ignoreTree)
        for (const GameObject* o = e->object; o; o = o->parent())
            if (o == ignoreTree) return false;
    return true;
}

namespace {
// Bullet's default pools (4,096 manifolds and algorithms) take milliseconds to set up at every
// start; scenes like ours need far fewer at once, and past the pool Bullet allocates as it goes.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& w)
    : world(w), config_(SmallPools()), dispatcher_(&config_), broadphase_(kGroupStatic), dynamics_(&dispatcher_, &broadphase_, &solver_, &config_) {
    dynamics_.setGravity(btVector3(0, -9.81f, 0));
    // Statics sleep and keep their bounds until they are moved (MovePose updates them).
    dynamics_.setForceUpdateAllAabbs(false);
    // Simulation pairs are found when a step runs, not as each collider is added or moved:
    // loading thousands of statics then costs a tree insert each, and queries never use pairs.
    broadphase_.m_deferedcollide = true;
}

// Bullet holds bare pointers to these objects, so they leave its world before their owners free
// them. Clearing entry_ makes a later removal of the component return at once.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        if (b->inWorld) dynamics_.removeRigidBody(b->body.get());
        b->rb->entry_ = nullptr;
    }
    for (auto& e : colliders_) {
        if (e->inWorld) dynamics_.removeCollisionObject(e->co.get());
        e->collider->entry_ = nullptr;
    }
}

// Goes by registration, not by the enabled state. AddBody and RemoveBody therefore set or clear
// entry_ before they call this.
BodyEntry* PhysicsWorld::FindBody(const GameObject& go) const {
    for (const GameObject* o = &go; o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->entry_) return rb->entry_;
    return nullptr;
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.entry_) return;
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.collider = &c;
    e.object = &c.gameObject();
    e.serial = nextSerial_++;
    e.index = colliders_.size();
    e.co = std::make_unique<btCollisionObject>();
    e.co->setUserIndex(kColliderTag);
    e.co->setUserPointer(&e);
    e.trigger = c.isTrigger;
    colliders_.push_back(std::move(owned));
    e.freshSlot = fresh_.size();
    fresh_.push_back(&e);
    c.entry_ = &e;
    if (dynamic_cast<CharacterController*>(&c)) {
        e.role = Role::Character;
        e.rest = std::make_unique<CharacterRest>();
        characters_.push_back(&e);
    }
    BodyEntry* body = e.role == Role::Character ? nullptr : FindBody(*e.object);
    e.role = body ? Role::Part : e.role;
    e.body = body;
    e.keys = KeysOf(c.transform(), body ? &body->rb->transform() : nullptr);
    BuildShape(e, c.shapeDesc(), c.transform().lossyScale());
    if (e.role == Role::Static) {
        Queue(e);
        return;
    }
    Place(e);
    if (body) {
        body->parts.push_back(&e);
        RebuildBody(*body);
    }
}

// Goes into Bullet's world with the others queued since, at the next query or sync.
void PhysicsWorld::Queue(ColliderEntry& e) {
    if (e.pending) return;
    e.pending = true;
    e.pendingSlot = pending_.size();
    pending_.push_back(&e);
}

void PhysicsWorld::PlacePending() {
    const size_t n = pending_.size();
    if (n == 0) return;
    if (broadphase_.BeginBatch(n)) {
        // The broadphase builds its tree from the whole batch, so they go in the order they were
        // added, which is the order they sit in memory.
        for (ColliderEntry* e : pending_)
            if (e) Place(*e);
        broadphase_.EndBatch();
    } else {
        // One by one, Bullet's tree grows lopsided (and each insert and removal slow) when
        // neighbours come in one after another, as a scene file lists them; added in a scattered
        // order it stays shallow. A stride that shares no factor with n visits every index once.
        size_t step = n > 1 ? size_t(2654435761u) % n : 0;
        while (n > 1 && std::gcd(step, n) != 1) ++step;
        for (size_t i = 0, k = 0; i < n; ++i, k = (k + step) % n)
            if (ColliderEntry* e = pending_[k]) Place(*e);
    }
    pending_.clear();
}

// Undoes every link to the entry before it is freed: trigger pairs, waiting lists, characters,
// body and Bullet's world. Dropped pairs raise no exit event, since UpdateTriggers builds exits
// from the pairs still stored.
void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    DropPairs(*e);
    if (e->freshSlot != kNotFresh) fresh_[e->freshSlot] = nullptr;  // a hole: no shifting of thousands
    if (e->pending) pending_[e->pendingSlot] = nullptr;
    characters_.erase(std::remove(characters_.begin(), characters_.end(), e), characters_.end());
    if (BodyEntry* b = e->body) {
        // The body may be using this collider's shape directly or inside its compound, so it lets
        // go before the entry and the shape are destroyed.
        ReleaseBodyShape(*b);
        b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), e), b->parts.end());
        e->body = nullptr;
        RebuildBody(*b);
    }
    Unplace(*e);
    c.entry_ = nullptr;
    // The last entry moves into the gap and takes over its index, so removal does not shift the
    // list. The order of colliders_ is therefore not the order of registration.
    const size_t i = e->index;
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

// Moves a collider to another body, or makes it static when body is null. Both bodies are rebuilt,
// because shape, mass distribution and swept size depend on the parts.
void PhysicsWorld::Attach(ColliderEntry& e, BodyEntry* body) {
    if (e.body == body) return;
    // Must run under the old role: a solid static wakes the bodies resting on it as it leaves.
    Unplace(e);
    if (BodyEntry* old = e.body) {
        ReleaseBodyShape(*old);
        old->parts.erase(std::remove(old->parts.begin(), old->parts.end(), &e), old->parts.end());
        e.body = nullptr;
        RebuildBody(*old);
    }
    e.body = body;
    e.role = body ? Role::Part : Role::Static;
    e.keys = KeysOf(e.collider->transform(), body ? &body->rb->transform() : nullptr);
    Place(e);
    if (body) {
        ReleaseBodyShape(*body);
        body->parts.push_back(&e);
        RebuildBody(*body);
    }
}

// The centre offset is scaled, then turned with the object: centre (0, 1, 0) at scale (1, 2, 1)
// lies 2 above the position, and 2 below it after a half turn about x. Characters ignore rotation
// and stay upright.
btTransform PhysicsWorld::ColliderPose(const ColliderEntry& e) const {
    const Transform& t = e.collider->transform();
    const Vec3 p = t.position();
    const Vec3 offset = e.shape.center * e.scale;
    if (e.role == Role::Character) return btTransform(btQuaternion::getIdentity(), ToBt(p + offset));
    const Quat q = t.rotation();
    return btTransform(ToBt(q), ToBt(p + q * offset));
}

void PhysicsWorld::Place(ColliderEntry& e) {
    if (e.pending) {  // placed some other way first (a body claimed it): no longer waiting
        pending_[e.pendingSlot] = nullptr;
        e.pending = false;
    }
    // A collider whose shape could not be built keeps its entry but stays out of the world, so a
    // later sync can build it and place it then.
    if (e.inWorld || !e.built) return;
    btCollisionObject& co = *e.co;
    co.setCollisionShape(e.btShape.get());
    const btTransform pose = ColliderPose(e);
    co.setWorldTransform(pose);
    co.setInterpolationWorldTransform(pose);
    // The same Bullet object is used again when role or trigger state changes, so flags from the
    // earlier role are cleared first.
    int flags = co.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    int group = kGroupStatic, mask = 0;
    switch (e.role) {
        case Role::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            // Triggers ask for no simulation pairs. UpdateTriggers finds their partners by bounds,
            // which works without a mask.
            mask = e.trigger ? 0 : kGroupBody;
            break;
        case Role::Part:  // follows its body; only queries and trigger tests see it
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            group = 0;
            break;
        case Role::Character:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            group = kGroupCharacter;
            mask = e.trigger ? 0 : kGroupBody;
            break;
    }
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co.setCollisionFlags(flags);
    dynamics_.addCollisionObject(&co, group, mask);  // with its bounds from the pose just set
    // With forced bounds updates turned off, Bullet skips sleeping objects. MovePose refreshes
    // their bounds by hand.
    co.forceActivationState(ISLAND_SLEEPING);
    e.inWorld = true;
    // UpdateTriggers reuses an earlier touch while both counters are unchanged, so a new placement
    // has to raise the counter.
    ++e.moves;
    if (e.trigger) triggers_.push_back(&e);
    // Comes after the add, because Disturb reads the bounds from the broadphase handle, which
    // exists from then on.
    Disturb(e);
}

void PhysicsWorld::Unplace(ColliderEntry& e) {
    if (!e.inWorld) return;
    const bool solidStatic = e.role == Role::Static && !e.trigger;
    // Waking and disturbing need the bounds, which are gone once the object is removed.
    if (solidStatic) WakeAround(*e.co);
    Disturb(e);
    dynamics_.removeCollisionObject(e.co.get());
    e.inWorld = false;
    if (e.trigger) triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), &e), triggers_.end());
}

// Neighbours are notified at the old bounds and again at the new ones: a body resting on a moved
// floor must start to fall, and a sleeping body the floor moves into must react.
void PhysicsWorld::MovePose(ColliderEntry& e) {
    if (!e.inWorld) return;
    const bool solidStatic = e.role == Role::Static && !e.trigger;
    if (solidStatic) WakeAround(*e.co);
    Disturb(e);
    const btTransform pose = ColliderPose(e);
    e.co->setWorldTransform(pose);
    e.co->setInterpolationWorldTransform(pose);
    dynamics_.updateSingleAabb(e.co.get());
    ++e.moves;
    if (solidStatic) WakeAround(*e.co);
    Disturb(e);
}

// Ends a character's stored rest state when a solid collider appears, leaves or moves within its
// reach. Called both before and after a move, so that leaving counts as well as arriving.
void PhysicsWorld::Disturb(const ColliderEntry& e) {
    if (e.trigger || characters_.empty()) return;
    if (const btBroadphaseProxy* p = e.co->getBroadphaseHandle()) {
        for (ColliderEntry* c : characters_)
            if (c != &e && c->rest->valid && TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, c->rest->reachMin, c->rest->reachMax))
                c->rest->valid = false;
    }
}

void PhysicsWorld::WakeAround(const btCollisionObject& co) {
    if (bodies_.empty()) return;  // nothing to wake
    if (const btBroadphaseProxy* p = co.getBroadphaseHandle()) WakeAround(p->m_aabbMin, p->m_aabbMax);
}

void PhysicsWorld::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* co = static_cast<btCollisionObject*>(p->m_clientObject);
            // Parts and statics carry the other tag and are passed over; forcing the activation
            // also restarts the body's sleep timer.
            if (co->getUserIndex() == kBodyTag && !co->isStaticOrKinematicObject()) co->activate(true);
            return true;
        }
    } waker;
    broadphase_.aabbTest(aabbMin, aabbMax, waker);
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.entry_) return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.rb = &rb;
    b.object = &rb.gameObject();
    b.index = bodies_.size();
    // Stands in whenever the body has no solid parts, so that Bullet's body has a shape at all
    // times.
    b.empty = std::make_unique<btEmptyShape>();
    const btTransform pose = PoseOf(rb.transform());
    b.motion = std::make_unique<btDefaultMotionState>(pose);
    // The mass of 1 is provisional; RebuildBody at the end sets the real mass, inertia and flags.
    btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), b.empty.get());
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.05f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
    bodies_.push_back(std::move(owned));
    // Set before the claiming loop, because FindBody recognises a body by entry_.
    rb.entry_ = &b;
    // Claim the colliders below that now have this as their nearest body.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderEntry* e = c->entry_;
        if (!e || e->role == Role::Character || e->body == &b) continue;
        if (FindBody(*e->object) != &b) continue;
        // Unplaced while still in its old role, so that a former static wakes its neighbours, and
        // before its old body, if there is one, is rebuilt without it.
        Unplace(*e);
        if (BodyEntry* old = e->body) {
            ReleaseBodyShape(*old);
            old->parts.erase(std::remove(old->parts.begin(), old->parts.end(), e), old->parts.end());
            RebuildBody(*old);
        }
        e->body = &b;
        e->role = Role::Part;
        e->keys = KeysOf(c->transform(), &rb.transform());
        Place(*e);
        b.parts.push_back(e);
    }
    // Runs once after the loop, so claiming many colliders costs a single rebuild of the new body.
    // It is also what first puts the body into Bullet's world.
    RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b) return;
    ReleaseBodyShape(*b);
    // Cleared before the FindBody calls below, which would otherwise return the body being
    // removed.
    rb.entry_ = nullptr;
    rb.velocity_ = Vec3(0);
    // Its colliders go to the next body up, or turn static.
    const std::vector<ColliderEntry*> parts = b->parts;
    b->parts.clear();
    for (ColliderEntry* e : parts) {
        Unplace(*e);
        // With the link cut, Attach does not try to rebuild the body that is going away.
        e->body = nullptr;
        e->role = Role::Static;
        Attach(*e, FindBody(*e->object));
        // When there is no body further up, Attach gets null for a collider whose body is already
        // null and returns at once, so the switch to static is completed here.
        if (!e->body) {
            e->keys = KeysOf(e->collider->transform(), nullptr);
            Place(*e);
        }
    }
    const size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// May be called again without harm. The body leaves the world before its shape changes, and turns
// to the empty shape before the compound it pointed to is freed.
void PhysicsWorld::ReleaseBodyShape(BodyEntry& b) {
    if (b.inWorld) {
        dynamics_.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.body->setCollisionShape(b.empty.get());
    b.compound.reset();
}

// Brings the body in line with its component and parts: shape, mass, flags, pose and sleep state.
// It takes the body out of the world and adds it back, so callers use it for changes of substance
// and not for plain movement.
void PhysicsWorld::RebuildBody(BodyEntry& b) {
    ReleaseBodyShape(b);
    Rigidbody& rb = *b.rb;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    const bool dynamic = !b.kinematic;
    const btTransform pose = PoseOf(rb.transform());
    const btTransform toLocal = pose.inverse();

    std::vector<ColliderEntry*> solid;
    for (ColliderEntry* p : b.parts)
        if (p->built && !p->trigger) solid.push_back(p);
    btCollisionShape* shape = b.empty.get();
    // A lone part exactly at the body's pose lends its shape directly and saves the compound. A
    // part with an offset needs the compound, as a body's shape has no offset of its own.
    if (solid.size() == 1 && NearlyIdentity(toLocal * ColliderPose(*solid[0]))) {
        shape = SimulationShape(*solid[0], dynamic);
    } else if (!solid.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, int(solid.size()));
        // Child poses are relative to the body: unrotated, a body at x = 5 and a collider at x = 6
        // give a child at x = 1.
        for (ColliderEntry* p : solid) b.compound->addChildShape(toLocal * ColliderPose(*p), SimulationShape(*p, dynamic));
        shape = b.compound.get();
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);

    // A mass that is not finite becomes 1, and zero or negative becomes 0.0001, because Bullet
    // would treat a zero mass as immovable. That is just what a kinematic body needs, so it gets
    // 0.
    const float mass = dynamic ? std::max(std::isfinite(b.mass) ? b.mass : 1.0f, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    // Without solid parts the inertia stays zero, which Bullet takes as no response to torque.
    if (mass > 0 && shape != b.empty.get()) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.motion->setWorldTransform(pose);
    if (dynamic) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        // Fast small bodies would tunnel through thin floors without swept tests.
        if (shape != b.empty.get()) {
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 ext = mx - mn;
            const float smallest = std::min(ext.x(), std::min(ext.y(), ext.z()));
            // A smallest side of 0.2 gives a threshold of 0.1 and a swept radius of 0.08, so
            // sweeping starts once a step covers half the thinnest side and the swept sphere still
            // fits inside the shape.
            body.setCcdMotionThreshold(smallest * 0.5f);
            body.setCcdSweptSphereRadius(smallest * 0.4f);
        }
    } else {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Keeps the body from falling asleep, so Bullet goes on reading its motion state whenever
        // it steps.
        body.forceActivationState(DISABLE_DEACTIVATION);
        rb.velocity_ = Vec3(0);
    }
    // Added after mass, flags and shape are final, since Bullet sorts the body and computes its
    // bounds on entry. An empty body gets mask 0 and collides with nothing.
    dynamics_.addRigidBody(&body, kGroupBody, shape == b.empty.get() ? 0 : kBodyMask);
    b.inWorld = true;
    // Follows the add, which by itself gives a dynamic body the world's gravity.
    ApplyGravity(b);
    // Records the pose just applied, so that SyncBody does not take it for a new change.
    b.keys = KeysOf(rb.transform(), nullptr);
}

// The flag keeps Bullet from handing the world's gravity back to a body that has opted out. A
// sleeping body would not notice the change, so a dynamic one is woken.
void PhysicsWorld::ApplyGravity(BodyEntry& b) {
    b.gravity = b.rb->useGravity;
    btRigidBody& body = *b.body;
    if (b.gravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(dynamics_.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (!b.kinematic) body.activate(true);
}

// Applies the settings at once instead of at the next sync, with the same tests as SyncBody:
// kinematic state and mass need a rebuild, gravity alone does not.
void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b) return;
    if (rb.isKinematic != b->kinematic || !SameMass(rb.mass, b->mass)) RebuildBody(*b);
    else if (rb.useGravity != b->gravity) ApplyGravity(*b);
}

// ---- synchronisation ----

void PhysicsWorld::RefreshMeshes() {
    // The complement of a key cannot equal the key, so the stored description no longer matches
    // and SyncCollider rebuilds the shape on its next visit, even if the mesh name is the same.
    for (auto& e : colliders_)
        if (e->shape.kind == ColliderShape::Kind::Mesh) e->shape.meshKey = ~e->collider->shapeDesc().meshKey;
}

void PhysicsWorld::SyncIfStale() {
    if (syncedFrame_ != world.frameCount()) {
        Sync();
        return;
    }
    for (size_t i = 0; i < fresh_.size(); ++i)
        if (fresh_[i]) SyncCollider(*fresh_[i]);
    PlacePending();
}

// Only what changed is looked at: colliders added since the last sync, and those on or below a
// transform that changed. A write to any collider's shape fields makes the next sync check
// every collider once.
void PhysicsWorld::Sync() {
    syncedFrame_ = world.frameCount();
    ++syncStamp_;
    const std::vector<Transform*> changed = world.transformChanges().Take();
    const std::uint64_t edits = shapeEdits.load(std::memory_order_relaxed);
    if (edits != seenShapeEdits_) {
        seenShapeEdits_ = edits;
        for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    } else {
        for (size_t i = 0; i < fresh_.size(); ++i) {
            if (!fresh_[i]) continue;
            fresh_[i]->syncStamp = syncStamp_;
            SyncCollider(*fresh_[i]);
        }
        for (Transform* t : changed)
            if (t) SyncTree(t->gameObject());
    }
    for (ColliderEntry* e : fresh_)
        if (e) e->freshSlot = kNotFresh;
    fresh_.clear();
    // The statics added since the last sync, as they now are, and those reshaped above: all at
    // once, and each only once.
    PlacePending();
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
}

// Uses a stack kept between calls rather than recursion, so deep hierarchies do not use up the
// call stack and repeated walks reuse the memory.
void PhysicsWorld::SyncTree(GameObject& root) {
    walk_.clear();
    walk_.push_back(&root);
    while (!walk_.empty()) {
        GameObject* go = walk_.back();
        walk_.pop_back();
        for (const auto& comp : go->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->entry_ || c->entry_->syncStamp == syncStamp_) continue;
            c->entry_->syncStamp = syncStamp_;
            SyncCollider(*c->entry_);
        }
        for (const auto& child : go->children()) walk_.push_back(child.get());
    }
}

void PhysicsWorld::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    const ColliderShape desc = c.shapeDesc();
    const bool trigger = c.isTrigger;
    ChainKeys k = KeysOf(c.transform(), e.body ? &e.body->rb->transform() : nullptr);
    if (k.pose == e.keys.pose && desc == e.shape && trigger == e.trigger) return;

    if (k.structure != e.keys.structure && e.role != Role::Character) {
        BodyEntry* body = FindBody(*e.object);
        if (body != e.body) {
            Attach(e, body);
            k = e.keys;
        }
    }
    const Vec3 scale = c.transform().lossyScale();
    const bool reshape = desc != e.shape || scale != e.scale;
    const bool relocated = e.body && k.local != e.keys.local;
    e.keys = k;
    if (reshape || trigger != e.trigger) {
        Unplace(e);
        if (e.body) ReleaseBodyShape(*e.body);
        e.trigger = trigger;
        if (reshape) BuildShape(e, desc, scale);
        // A static goes back in with the others the same sync reshapes, as one built tree: one by
        // one, thousands of them (fields set just after AddComponent) made a chain of Bullet's tree.
        if (e.role == Role::Static) Queue(e);
        else Place(e);
        if (e.body) RebuildBody(*e.body);
        return;
    }
    MovePose(e);
    if (relocated) RebuildBody(*e.body);  // moved within its body: the body's shape changes
}

void PhysicsWorld::SyncBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.kinematic || !SameMass(rb.mass, b.mass)) {
        RebuildBody(b);
        return;
    }
    if (rb.useGravity != b.gravity) ApplyGravity(b);
    const ChainKeys k = KeysOf(rb.transform(), nullptr);
    // Equal keys mean the pose is the one last applied or written back, so the simulation's own
    // result is not fed back as a teleport.
    if (k.pose == b.keys.pose) return;
    b.keys = k;
    const btTransform pose = PoseOf(rb.transform());
    if (b.kinematic) {
        b.motion->setWorldTransform(pose);  // the step derives the kinematic velocity from it
        kinematicMoved_ = true;
    } else {
        // A script's move of a dynamic body is a jump: both poses are set, and its velocity is
        // left as it was.
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
    }
}

// ---- the fixed step ----

// Bullet's step visits every collision object, static or not, so it runs only when it has
// something to do: a dynamic body awake, or something that could wake one (a kinematic body or
// a character that moved; moved statics wake the bodies around them themselves).
void PhysicsWorld::FixedStep(float dt) {
    Sync();
    bool simulate = false;
    bool anyDynamic = false;
    // Stops at the first awake dynamic body, as one is enough to need the step.
    for (size_t i = 0; i < bodies_.size() && !simulate; ++i) {
        const BodyEntry& b = *bodies_[i];
        if (!b.inWorld || b.kinematic) continue;
        anyDynamic = true;
        simulate = b.body->isActive();
    }
    // A moved kinematic body matters just when a dynamic body exists that it could push or wake.
    simulate = simulate || (anyDynamic && kinematicMoved_);
    kinematicMoved_ = false;
    if (dt > 0 && simulate) {
        // With 0 substeps Bullet advances by exactly dt in one step and does not save up time of
        // its own.
        dynamics_.stepSimulation(dt, 0);
    } else {
        // Kinematic bodies are where their transforms put them, so the next step that runs
        // does not read the skipped motion as one step's velocity.
        for (auto& b : bodies_)
            if (b->inWorld && b->kinematic) {
                btTransform pose;
                b->motion->getWorldTransform(pose);
                b->body->setWorldTransform(pose);
                b->body->setInterpolationWorldTransform(pose);
            }
    }
    WriteBack();
    // Comes after WriteBack, which moves the parts to where the step left their bodies, so
    // contacts are tested at the new poses.
    UpdateTriggers();
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyEntry& b = *bodies_[i];
        if (!b.inWorld || b.kinematic) continue;
        const btRigidBody& body = *b.body;
        // A sleeping body's transform is not written, so its version stays the same and the next
        // sync has nothing to do for it.
        if (!body.isActive()) {
            b.rb->velocity_ = Vec3(0);
            continue;
        }
        const btTransform& t = body.getWorldTransform();
        Transform& tr = b.rb->transform();
        tr.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        b.rb->velocity_ = FromBt(body.getLinearVelocity());
        // Taken after the write, so the next sync sees these poses as known and not as changes
        // from outside.
        b.keys = KeysOf(tr, nullptr);
        for (ColliderEntry* p : b.parts) {
            p->keys = KeysOf(p->collider->transform(), &tr);
            // The parts are separate objects that Bullet does not move along with the body. This
            // updates their bounds for queries and raises their move counters for the trigger
            // tests.
            MovePose(*p);
        }
    }
}

}  // namespace engine::physics_detail
