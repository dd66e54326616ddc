#pragma once
// Moves its object along the navigation mesh towards a destination.
//
// The object's position is the agent's feet: it stays on the mesh surface. Paths are computed
// at once when a destination is set (pathPending is always false). The NavMesh service moves
// every enabled agent once per frame, in the animate stage (after Update and routines), on game
// time: the agent speeds up by `acceleration` to at most `speed` (a lower speed takes effect
// at once), brakes so that it stops `stoppingDistance` short of the path's end, and turns
// towards its motion at `angularSpeed` when `updateRotation`. A time scale of 0 freezes it.
// `isStopped` halts it at once (no braking); clearing it resumes the same path. A destination off the mesh (up to 64 m away)
// leads to the nearest point of the mesh, and one that cannot be reached to the reachable point
// nearest to it (pathStatus Partial). An agent that other code moved (with
// Transform::SetPosition, say) continues from its new place, taken to the nearest point of the
// mesh within 2 m, and so does one re-activated or caught by a mesh rebuild; further off, it
// stands still (a warning is logged once) until it is back near the mesh.
//
// `radius` and `height` describe the agent; the mesh keeps the clearance of its own settings
// (NavMeshSettings), and agents do not avoid each other.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T> class TypeBuilder;
class NavMesh;

enum class NavPathStatus { Complete, Partial, Invalid };

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s²
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0.0f;
    bool updateRotation = true;
    float radius = 0.3f;
    float height = 1.8f;

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    // Plans a path to `target` from where the agent stands. False when the agent is not on a
    // mesh or nothing of the mesh lies near the target; the agent then has no path.
    bool SetDestination(const Vec3& target);
    // Puts the agent at the point of the mesh nearest to `position` and drops its path.
    // False (nothing changes) when no mesh lies near.
    bool Warp(const Vec3& position);
    void ResetPath();

    Vec3 velocity() const { return velocity_; }
    // Along the path, from the agent to its end; 0 without a path.
    float remainingDistance() const { return hasPath() ? remaining_ : 0.0f; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavPathStatus pathStatus() const { return status_; }
    // Where the path ends: the destination, or the reachable point nearest to it.
    Vec3 destination() const { return end_; }
    // The path's corners still ahead of the agent (the end included).
    std::vector<Vec3> remainingCorners() const;
    bool isOnNavMesh() const { return placed_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

    // ---- for the NavMesh service: one movement step of `dt` game seconds ----
    void Step(NavMesh& mesh, float dt);

private:
    bool Sync(NavMesh& mesh);
    bool Replan(NavMesh& mesh);
    void Put(const Vec3& p);
    float RemainingFrom(const Vec3& p) const;

    bool isStopped_ = false;
    bool hasPath_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
    Vec3 velocity_{0, 0, 0};
    Vec3 target_{0, 0, 0};  // as requested
    Vec3 end_{0, 0, 0};     // where the path ends
    float remaining_ = 0;
    std::vector<Vec3> corners_;
    size_t next_ = 0;  // the corner being walked to

    bool placed_ = false;
    bool warned_ = false;
    std::uint32_t poly_ = 0;
    Vec3 meshPos_{0, 0, 0};
    Vec3 written_{0, 0, 0};  // the position this agent last gave its transform
    std::uint64_t generation_ = 0;
};

}  // namespace engine
