#pragma once
// The physics service of a world (`world.get<Physics>()`): queries against the colliders, and
// the simulation that runs once per fixed step (Stage::PhysicsStep, after FixedUpdate):
//   1. bring the physics world up to date with transforms and component fields;
//   2. simulate fixedDeltaTime; write dynamic bodies' poses back to their transforms;
//   3. find trigger overlaps and send OnTriggerEnter / Stay / Exit to both objects.
//
// Queries see colliders as of the last synchronisation: the start of each fixed step and the
// first query of every frame (colliders added since are rechecked at every query, so fields set
// right after AddComponent count). Call SyncTransforms after moving things to query at once.
//
// Query rules: the nearest hit wins; a collider the cast starts inside is not hit; a cast of
// zero or negative length hits nothing; triggers are hit only with QueryTriggers::Collide; a
// hit on a child collider reports that collider and its object; disabled colliders and
// colliders on inactive objects are not there at all. Rays hit mesh triangles from the front
// only; sphere casts hit them from both sides.
//
// Trigger pairs: a trigger and any collider overlapping it (real shapes, not bounds) make a
// pair when at least one of the two has a Rigidbody or is a CharacterController; colliders of
// the same object or body never pair. Enter is sent in the step the overlap begins, Stay in
// each later step, Exit in the step it ends, each to the collider's object (and to its
// body's object when that is another one), lower registration first. A collider that is
// disabled, deactivated or destroyed leaves its pairs silently: no Exit is sent for them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_data.h"

namespace engine {

class Collider;
class GameObject;
class MeshCollider;
class Rigidbody;
class Transform;
namespace physics_detail { class PhysicsWorld; }

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;  // along the cast, from its origin (to the sphere's centre for sphere casts)

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics final : public Service {
public:
    explicit Physics(World& world);
    ~Physics() override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every collider the ray hits, once each, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                         LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                          LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Colliders overlapping the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Brings colliders and bodies up to date with transforms and fields now.
    void SyncTransforms();

    // Where mesh colliders without triangles of their own get them (the renderer's meshes):
    // return true with `out` filled, or false to fall back to the built-in primitives.
    using MeshSource = std::function<bool(const MeshCollider&, MeshData& out)>;
    void SetMeshSource(MeshSource source);

    // Counts of what takes part, for tests and diagnostics.
    size_t colliderCount() const;
    size_t bodyCount() const;

    void OnStage(Stage stage) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    physics_detail::PhysicsWorld& backend() const { return *impl_; }
    std::unique_ptr<physics_detail::PhysicsWorld> impl_;
};

}  // namespace engine
