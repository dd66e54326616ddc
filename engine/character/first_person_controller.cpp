#include "engine/character/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {
// Downward speed kept while grounded, so the capsule follows slopes and steps down.
constexpr float kStickToGround = 2.0f;
// Horizontal speed under which the body counts as standing (pushing into a wall, say).
constexpr float kWalkingSpeedMin = 0.1f;
// How fast the head sinks and rises when crouching, metres per second.
constexpr float kCrouchHeadSpeed = 4.0f;
}  // namespace

float FirstPersonController::heading() const { return math::EulerAngles(transform().rotation()).y; }

void FirstPersonController::SetHeading(float degrees) {
    heading_ = math::Repeat360(degrees);
    transform().SetRotation(math::Euler(0, heading_, 0));
}

bool FirstPersonController::isGrounded() const {
    CharacterController* cc = body_.get();
    return cc && cc->isGrounded();
}

void FirstPersonController::Awake() {
    body_ = GetComponent<CharacterController>();
    if (!body_) {
        // The controller cannot walk without one; a default capsule keeps a bare scene playable.
        world().log().Warning("FirstPersonController on \"" + gameObject().path() +
                              "\": no CharacterController on the object, added one of default size");
        body_ = gameObject().AddComponent<CharacterController>();
    }
    standHeight_ = body_->height;
    standCenter_ = body_->center;
}

void FirstPersonController::Start() { heading_ = heading(); }

void FirstPersonController::Update() {
    Input& input = world().get<Input>();
    const float dt = world().time().deltaTime();

    // Look: per-frame amounts, so it turns even while the game is paused, like the view does.
    float yaw = heading();
    if (canControl && driveHeadingFromLook) {
        const float turn = input.GetAxis(axis::kMouseX) * lookSensitivity_;
        if (turn != 0) {
            SetHeading(yaw + turn);
            yaw = heading_;
        }
    }
    heading_ = math::Repeat360(yaw);

    CharacterController* cc = body_.get();
    if (!cc || dt <= 0) return;  // paused: states kept, so footstep timers do not reset

    const bool walkInput = canControl && canMove;
    if (canControl) SetCrouching(input.GetKey(Key::C));

    Vec2 stick(0, 0);
    if (walkInput) {
        stick = Vec2(input.GetAxis(axis::kHorizontal), input.GetAxis(axis::kVertical));
        const float len = glm::length(stick);
        if (len > 1) stick /= len;  // diagonals are no faster
    }
    const bool moving = stick != Vec2(0, 0);
    const bool sprintKey = walkInput && (input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift));
    const bool sprint = sprintKey && moving && !crouching_;
    const float speed = crouching_ ? crouchSpeed : sprint ? sprintSpeed : walkSpeed;

    const Quat facing = math::Euler(0, yaw, 0);
    const Vec3 forward = facing * math::kForward, right = facing * math::kRight;
    const Vec3 planar = (forward * stick.y + right * stick.x) * speed;

    const bool groundedBefore = cc->isGrounded();
    if (groundedBefore && verticalSpeed_ < 0) verticalSpeed_ = -kStickToGround;
    if (walkInput && groundedBefore && !crouching_ && input.GetKeyDown(Key::Space) && gravity < 0)
        verticalSpeed_ = std::sqrt(-2.0f * gravity * std::max(jumpHeight, 0.0f));
    verticalSpeed_ += gravity * dt;

    const Vec3 motion = (planar + Vec3(0, verticalSpeed_, 0)) * dt;
    const Vec3 before = transform().position();
    cc->Move(motion);
    const Vec3 moved = transform().position() - before;
    velocity_ = moved / dt;

    grounded_ = cc->isGrounded();
    // Blocked on the way up (a ceiling): the jump ends there.
    if (motion.y > 0 && moved.y < motion.y * 0.5f) verticalSpeed_ = 0;
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = -kStickToGround;

    const float planarSpeed = glm::length(Vec2(velocity_.x, velocity_.z));
    walking_ = grounded_ && moving && planarSpeed > kWalkingSpeedMin;
    sprinting_ = walking_ && sprint;
    UpdateHead(dt, speed);
}

void FirstPersonController::SetCrouching(bool crouch) {
    CharacterController* cc = body_.get();
    if (crouch == crouching_ || !cc) return;
    const float low = std::min(std::max(crouchHeight, 2 * cc->radius), standHeight_);
    if (crouch) {
        crouchDrop_ = standHeight_ - low;
        cc->height = low;
        cc->center = standCenter_ - Vec3(0, (standHeight_ - low) * 0.5f, 0);  // feet stay put
    } else {
        if (!HasHeadroom()) return;  // stays down under a low ceiling
        cc->height = standHeight_;
        cc->center = standCenter_;
    }
    crouching_ = crouch;
}

// Room above the crouched capsule to stand up: a sphere of the capsule's radius swept from the
// crouched top up to the standing top. The player's own colliders do not count.
bool FirstPersonController::HasHeadroom() const {
    const CharacterController& cc = *body_;
    const float r = std::max(cc.radius - cc.skinWidth, 0.01f);
    const float rise = standHeight_ - cc.height;
    if (rise <= 0) return true;
    const Vec3 top = transform().position() + cc.center.get() + Vec3(0, cc.height * 0.5f - cc.radius, 0);
    for (const RaycastHit& hit : world().get<Physics>().SphereCastAll(top, r, math::kUp, rise + cc.skinWidth)) {
        const GameObject* go = hit.gameObject();
        if (go && go != &gameObject() && !go->transform().IsChildOf(transform())) return false;
    }
    return true;
}

void FirstPersonController::UpdateHead(float dt, float speed) {
    Transform* h = head.get();
    if (!h) return;
    if (headSeen_.get() != h) {  // a new head: its scene position is the standing one
        headSeen_ = h;
        headBase_ = h->localPosition();
    }
    headCrouchOffset_ = math::MoveTowards(headCrouchOffset_, crouching_ ? -crouchDrop_ : 0.0f, kCrouchHeadSpeed * dt);
    if (walking_) {
        const float pace = walkSpeed > 0 ? speed / walkSpeed : 1.0f;
        bobPhase_ = std::fmod(bobPhase_ + dt * headBobFrequency * pace, 2 * math::kPi);
        bob_ = std::sin(bobPhase_) * headBobAmount;
    } else {
        // Settle back to the rest height, and start the next walk from there.
        bob_ = math::MoveTowards(bob_, 0, std::abs(headBobAmount) * std::max(headBobFrequency, 1.0f) * dt);
        if (bob_ == 0) bobPhase_ = 0;
    }
    h->SetLocalPosition(headBase_ + Vec3(0, headCrouchOffset_ + bob_, 0));
}

void FirstPersonController::Describe(TypeBuilder<FirstPersonController>& t) {
    using F = FirstPersonController;
    t.field("walkSpeed", &F::walkSpeed)
        .field("sprintSpeed", &F::sprintSpeed)
        .field("crouchSpeed", &F::crouchSpeed)
        .field("jumpHeight", &F::jumpHeight)
        .field("gravity", &F::gravity)
        .field("crouchHeight", &F::crouchHeight)
        .field("headBobAmount", &F::headBobAmount)
        .field("headBobFrequency", &F::headBobFrequency)
        .field("head", &F::head)
        .property("lookSensitivity", &F::lookSensitivity, &F::SetLookSensitivity)
        .field("canControl", &F::canControl)
        .field("canMove", &F::canMove)
        .field("driveHeadingFromLook", &F::driveHeadingFromLook)
        .state("isWalking", &F::walking_)
        .state("isSprinting", &F::sprinting_)
        .state("isCrouching", &F::crouching_)
        .state("isGrounded", &F::grounded_)
        .state("heading", &F::heading_)
        .op("SetCanControl", &F::SetCanControl)
        .op("SetCanMove", &F::SetCanMove)
        .op("SetHeading", &F::SetHeading)
        .op("SetLookSensitivity", &F::SetLookSensitivity);
}

}  // namespace engine
