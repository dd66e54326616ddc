#pragma once
// Private to the physics module: the Bullet world behind Physics. Every registered collider has
// one collision object (what queries and trigger tests see); every registered Rigidbody has one
// simulated rigid body whose shape is made of its solid colliders' shapes. Queries never see the
// simulated bodies, and the colliders' objects of a body only follow it (they simulate nothing).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/batched_broadphase.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class World;
}

namespace engine::physics_detail {

// User index of a btCollisionObject: what its user pointer is.
constexpr int kColliderTag = 1;  // a ColliderEntry
constexpr int kBodyTag = 2;      // a BodyEntry

// Broadphase groups, for simulation pairs only; queries filter by layer on their own.
enum : int { kGroupStatic = 1, kGroupBody = 2, kGroupCharacter = 4 };

enum class Role : std::uint8_t { Static, Part, Character };

struct BodyEntry;

// Hashes of a transform's chain up to the root; a change in any local value or parent shows.
struct ChainKeys {
    std::uint64_t pose = 0;       // every transform of the chain, with its version
    std::uint64_t structure = 0;  // which transforms make up the chain
    std::uint64_t local = 0;      // the part of the chain below a body's transform
};
ChainKeys KeysOf(const Transform& t, const Transform* bodyTransform);

// What a character's last Move left, so the next one can skip its sweeps when nothing changed:
// it stands where that Move put it, with the same shape, and nothing solid moved, came or went
// within `reach` of it since.
struct CharacterRest {
    bool valid = false;
    bool grounded = false;  // the last Move went down onto ground and moved no further
    Vec3 position{0, 0, 0};
    ColliderShape shape;
    Vec3 scale{1, 1, 1};
    btVector3 reachMin, reachMax;
};

constexpr size_t kNotFresh = ~size_t(0);

struct ColliderEntry {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::uint64_t serial = 0;  // registration order: pair order and staleness checks
    size_t index = 0;          // in PhysicsWorld::colliders_
    Role role = Role::Static;
    BodyEntry* body = nullptr;
    std::unique_ptr<CharacterRest> rest;  // characters only
    bool inWorld = false;
    // As applied to the Bullet objects.
    bool trigger = false;
    ColliderShape shape;
    Vec3 scale{1, 1, 1};
    bool built = false;    // a usable shape exists
    bool concave = false;  // a triangle mesh
    ChainKeys keys;
    std::uint64_t syncStamp = 0;  // the sync that last checked it
    std::uint64_t moves = 0;      // bumped whenever its Bullet object is placed or moved
    size_t freshSlot = kNotFresh;
    bool pending = false;  // waits in PhysicsWorld::pending_ to go into Bullet's world
    size_t pendingSlot = 0;  // in PhysicsWorld::fresh_, until the next full sync
    std::unique_ptr<btTriangleMesh> triangles;
    std::vector<btVector3> points;            // a concave mesh's vertices, for its hull
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btConvexHullShape> hull;  // a concave mesh's stand-in inside a dynamic body
    std::unique_ptr<btCollisionObject> co;

    bool isBody() const { return body != nullptr || role == Role::Character; }
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    size_t index = 0;
    std::vector<ColliderEntry*> parts;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    bool inWorld = false;
    // As applied.
    bool kinematic = false;
    bool gravity = true;
    float mass = 1;
    ChainKeys keys;
};

struct TriggerPair {
    ColliderEntry* a;  // lower serial
    ColliderEntry* b;
    std::uint64_t sa, sb;
    std::uint64_t ma = 0, mb = 0;  // their moves when found touching: unmoved, they still touch
    bool operator<(const TriggerPair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool operator==(const TriggerPair& o) const { return sa == o.sa && sb == o.sb; }
};

// What a query may hit.
struct QueryFilter {
    std::uint32_t mask = 0xFFFFFFFFu;
    bool triggers = false;
    const GameObject* ignoreTree = nullptr;  // this object and its descendants are skipped
    bool Accepts(const btCollisionObject* co) const;
};

struct SweepHit {
    ColliderEntry* entry = nullptr;
    float distance = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
};

Rigidbody* NearestEnabledBody(const GameObject& go);

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world;
    Physics::MeshSource meshSource;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // After a Rigidbody setter: applies mass, kinematic and gravity now.
    void ApplyBodySettings(Rigidbody& rb);

    void Sync();
    // Makes every mesh collider take its triangles again at the next sync.
    void RefreshMeshes();
    // Syncs once per frame, before the frame's first query, and colliders added since at every query.
    void SyncIfStale();
    void FixedStep(float dt);

    std::optional<SweepHit> Cast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                 const QueryFilter& filter);
    std::vector<SweepHit> CastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                  const QueryFilter& filter);
    std::vector<Collider*> Overlap(const Vec3& center, float radius, const QueryFilter& filter);

    CollisionFlags MoveCharacter(CharacterController& cc, const Vec3& motion);

    btDiscreteDynamicsWorld& dynamics() { return dynamics_; }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

private:
    // Registration and simulation (physics_world.cpp).
    BodyEntry* FindBody(const GameObject& go) const;
    void Attach(ColliderEntry& e, BodyEntry* body);
    void Place(ColliderEntry& e);
    void Unplace(ColliderEntry& e);
    void MovePose(ColliderEntry& e);
    btTransform ColliderPose(const ColliderEntry& e) const;
    void SyncCollider(ColliderEntry& e);
    void SyncBody(BodyEntry& b);
    void ReleaseBodyShape(BodyEntry& b);
    void RebuildBody(BodyEntry& b);
    void ApplyGravity(BodyEntry& b);
    void WriteBack();
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void WakeAround(const btCollisionObject& co);

    // Shapes (physics_shapes.cpp). The entry must be out of the world and out of its body's shape.
    void BuildShape(ColliderEntry& e, const ColliderShape& s, const Vec3& scale);
    btCollisionShape* SimulationShape(ColliderEntry& e, bool dynamic);

    // Triggers (physics_triggers.cpp).
    void UpdateTriggers();
    void DropPairs(const ColliderEntry& e);

    // Character motion (physics_character.cpp).
    std::optional<SweepHit> CharacterSweep(const ColliderEntry& e, const Vec3& from, const Vec3& delta, float skin);
    std::optional<SweepHit> CharacterStep(const ColliderEntry& e, Vec3& pos, const Vec3& delta, float skin);
    // Returns whether anything pushed the capsule.
    bool RecoverFromPenetration(ColliderEntry& e, Vec3& pos);
    // A solid collider came, went or moved: the characters within reach of it move in full again.
    void Disturb(const ColliderEntry& e);
    // Checks the colliders of an object and its descendants against their transforms.
    void SyncTree(GameObject& root);
    void Queue(ColliderEntry& e);  // a static, for the next PlacePending
    void PlacePending();
    bool GroundBelowIsWalkable(const ColliderEntry& e, const SweepHit& hit, float cosLimit);

    btDefaultCollisionConfiguration config_;  // first: the dispatcher and world use it
    btCollisionDispatcher dispatcher_;
    BatchedBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<TriggerPair> pairs_;  // sorted
    // Colliders registered since the last full sync: their fields are usually set just after
    // AddComponent, so queries recheck them until then.
    std::vector<ColliderEntry*> fresh_;
    std::vector<ColliderEntry*> pending_;     // statics added or reshaped, not yet in Bullet's world
    std::vector<ColliderEntry*> triggers_;    // in the world; only they look for pairs
    std::vector<ColliderEntry*> characters_;  // registered character controllers
    std::vector<GameObject*> walk_;           // SyncTree's stack
    std::uint64_t seenShapeEdits_ = ~std::uint64_t(0);
    std::uint64_t syncStamp_ = 0;
    bool kinematicMoved_ = false;  // a kinematic body or character moved since the last step
    std::uint64_t nextSerial_ = 1;
    int syncedFrame_ = -1;
};

}  // namespace engine::physics_detail
