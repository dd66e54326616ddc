/*
 * Walks an agent along a path on the navigation mesh. NavMesh calls Step in each animate stage:
 * Sync first makes sure that poly_ and meshPos_ belong to the current mesh, then the agent
 * advances through corners_ from next_ and writes the result to its transform through Put.
 * SetDestination and Warp use the same placement state between steps. The position remembered in
 * written_ separates the agent's own moves from those of other code, which force a new placement
 * and a new plan.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/detour_mesh.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {

using nav::kDestinationReach;
using nav::kPlaceReach;
constexpr float kMovedEpsilon = 1e-4f;     // a position further off than this was set by other code
constexpr float kArrived = 1e-4f;

}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetIsStopped)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .state("velocity", &NavMeshAgent::velocity_)
        .state("hasPath", &NavMeshAgent::hasPath_)
        .state("remainingDistance", &NavMeshAgent::remaining_)
        .state("destination", &NavMeshAgent::end_)
        .op("SetIsStopped", &NavMeshAgent::SetIsStopped)
        .op("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) velocity_ = {0, 0, 0};
}

void NavMeshAgent::OnEnable() {
    placed_ = false;  // placed while inactive, perhaps: find the mesh again
    world().get<NavMesh>().AddAgent(*this);
}

// The path itself is kept: after re-enabling, placed_ is false, so the next Sync places the agent
// and plans to target_ again. The service may be absent here, hence the null check.
void NavMeshAgent::OnDisable() {
    velocity_ = {0, 0, 0};
    if (NavMesh* mesh = world().find<NavMesh>()) mesh->RemoveAgent(*this);
}

void NavMeshAgent::Put(const Vec3& p) {
    transform().SetPosition(p);
    // Reads the position back rather than storing p, so that rounding in the transform is not
    // taken for a move by other code.
    written_ = transform().position();
}

// Finds the agent on the current mesh when it is not known there: first use, a new mesh, or
// a position changed by other code. A path in progress is planned again from the new place.
bool NavMeshAgent::Sync(NavMesh& service) {
    nav::DetourMesh* mesh = service.detour();
    if (!mesh) {
        placed_ = false;
        return false;
    }
    const Vec3 pos = transform().position();
    const Vec3 d = pos - written_;
    // The generation is compared before Valid, because a polygon id from an older mesh means
    // nothing in a new one.
    if (placed_ && generation_ == service.generation() && glm::dot(d, d) <= kMovedEpsilon * kMovedEpsilon &&
        mesh->Valid(poly_))
        return true;
    auto hit = mesh->NearestWidening(pos, height, kPlaceReach);
    // hasPath_ and target_ survive this failure, so each later Step tries again and resumes the
    // journey once the mesh is within reach. warned_ limits the log to one warning until then.
    if (!hit) {
        placed_ = false;
        velocity_ = {0, 0, 0};
        if (!warned_)
            world().log().Warning("NavMeshAgent on \"" + gameObject().path() + "\" is not on a navigation mesh");
        warned_ = true;
        return false;
    }
    warned_ = false;
    placed_ = true;
    generation_ = service.generation();
    poly_ = hit->poly;
    meshPos_ = hit->point;
    Put(meshPos_);
    if (hasPath_) Replan(service);
    return true;
}

// Clears the old path first, so every early return leaves the agent with no path and an Invalid
// status. Needs a placed agent, since planning starts from poly_ and meshPos_.
bool NavMeshAgent::Replan(NavMesh& service) {
    nav::DetourMesh* mesh = service.detour();
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    remaining_ = 0;
    status_ = NavPathStatus::Invalid;
    if (!mesh || !placed_) return false;
    // Starts from the requested target_, not from end_, so a changed mesh can bring the agent
    // closer to the original request than the last plan did.
    auto goal = mesh->NearestWidening(target_, height, kDestinationReach);
    if (!goal) return false;
    const nav::PathKind kind = mesh->Path({poly_, meshPos_}, *goal, corners_);
    if (kind == nav::PathKind::None || corners_.empty()) {
        corners_.clear();
        return false;
    }
    status_ = kind == nav::PathKind::Partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    hasPath_ = true;
    end_ = corners_.back();
    // Corner 0 is where the agent already stands, so walking begins at corner 1 unless the path
    // has a single corner.
    next_ = corners_.size() > 1 ? 1 : 0;
    remaining_ = RemainingFrom(meshPos_);
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) return false;
    NavMesh& service = world().get<NavMesh>();
    target_ = target;
    // Cleared before Sync, which would otherwise plan a path itself and have Replan repeat the
    // work.
    hasPath_ = false;
    if (!Sync(service)) {
        corners_.clear();
        status_ = NavPathStatus::Invalid;
        return false;
    }
    return Replan(service);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    NavMesh& service = world().get<NavMesh>();
    nav::DetourMesh* mesh = service.detour();
    if (!mesh) return false;
    auto hit = mesh->NearestWidening(position, height, kPlaceReach);
    if (!hit) return false;
    // Reached only once a place is found, so a failed warp keeps the current path and position.
    ResetPath();
    placed_ = true;
    warned_ = false;
    generation_ = service.generation();
    poly_ = hit->poly;
    meshPos_ = hit->point;
    Put(meshPos_);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    corners_.clear();
    next_ = 0;
    remaining_ = 0;
    velocity_ = {0, 0, 0};
}

std::vector<Vec3> NavMeshAgent::remainingCorners() const {
    // Step can leave next_ one past the last corner while hasPath_ is still true.
    if (!hasPath_ || next_ >= corners_.size()) return {};
    return {corners_.begin() + std::ptrdiff_t(next_), corners_.end()};
}

// Adds the way to the next corner and the legs after it. From (1,0,0) with corners (0,0,0),
// (3,0,0), (3,0,4) and next_ at 1, that is 2 + 4 = 6.
float NavMeshAgent::RemainingFrom(const Vec3& p) const {
    if (next_ >= corners_.size()) return 0;
    float sum = glm::distance(p, corners_[next_]);
    for (size_t i = next_ + 1; i < corners_.size(); ++i) sum += glm::distance(corners_[i - 1], corners_[i]);
    return sum;
}

void NavMeshAgent::Step(NavMesh& service, float dt) {
    // Also protects the division by dt further down.
    if (dt <= 0) return;
    if (!Sync(service)) return;
    if (!hasPath_ || isStopped_) {
        velocity_ = {0, 0, 0};
        return;
    }
    nav::DetourMesh* mesh = service.detour();
    remaining_ = RemainingFrom(meshPos_);
    const float toGo = remaining_ - std::max(stoppingDistance, 0.0f);
    // Arrival keeps the path, so lowering stoppingDistance later makes the agent move on.
    if (toGo <= kArrived) {
        velocity_ = {0, 0, 0};
        return;
    }
    // Speed up towards `speed`, but never faster than lets the agent brake to a stop in time.
    const float accel = std::max(acceleration, 0.0f);
    // From v² = 2as: with an acceleration of 8 and 1 m to go, the limit is 4 m/s. An acceleration
    // of zero gives a limit of zero, and the agent stands still.
    const float braking = std::sqrt(2.0f * accel * toGo);
    const float current = glm::length(velocity_);
    const float newSpeed = std::max(0.0f, std::min({current + accel * dt, std::max(speed, 0.0f), braking}));
    float step = std::min(newSpeed * dt, toGo);

    const Vec3 start = meshPos_;
    nav::MeshPoint at{poly_, meshPos_};
    bool blocked = false;
    // One step may pass several corners: with 0.5 to travel and a corner 0.2 away, the remaining
    // 0.3 goes towards the next one.
    while (step > 1e-6f && next_ < corners_.size()) {
        const Vec3 corner = corners_[next_];
        const float d = glm::distance(at.point, corner);
        const Vec3 aim = d <= step ? corner : at.point + (corner - at.point) * (step / d);
        nav::MeshPoint moved = mesh->MoveAlong(at, aim);
        // Sliding short of the aim means the path no longer fits the mesh: plan again next step.
        const Vec3 miss = moved.point - aim;
        // Only the horizontal miss counts, as the surface may rise or dip below the straight line
        // between corners. The limit is squared, so it equals 1 cm.
        if (miss.x * miss.x + miss.z * miss.z > 1e-4f) blocked = true;
        at = moved;
        if (d <= step) {
            step -= d;
            ++next_;
        } else {
            step = 0;
        }
        if (blocked) break;
    }
    poly_ = at.poly;
    meshPos_ = at.point;
    // Taken from the distance really covered, not from newSpeed, so an agent held back by an edge
    // accelerates again from its true speed.
    velocity_ = (meshPos_ - start) / dt;
    Put(meshPos_);
    // Must follow the updates of poly_ and meshPos_, from which the new path starts.
    if (blocked) Replan(service);
    remaining_ = RemainingFrom(meshPos_);

    const Vec3 flat{velocity_.x, 0, velocity_.z};
    // The threshold keeps normalize away from a near-zero vector; a halted agent keeps its facing.
    // Height is dropped so that slopes do not tilt the agent.
    if (updateRotation && glm::dot(flat, flat) > 1e-8f) {
        const Quat want = math::LookRotation(glm::normalize(flat));
        transform().SetRotation(math::RotateTowards(transform().rotation(), want, angularSpeed * dt));
    }
}

}  // namespace engine
