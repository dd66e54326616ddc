#pragma once
// The first-person controller on the player body: walks, sprints, crouches and jumps from the
// named axes and keys, through the CharacterController beside it, relative to the heading it
// follows; bobs a head object while walking.
//
// The body turns to `heading()` (degrees about y). By default the controller turns the heading
// itself from "Mouse X" × lookSensitivity, so a bare scene is playable; a camera component that
// owns the view switches driveHeadingFromLook off and calls SetHeading each frame instead.
//
// canControl off: no input at all (no look, no walk, no jump, posture kept); gravity still pulls.
// canMove off: no walking, sprinting or jumping; looking still turns the heading.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class CharacterController;
class Transform;
template <class T> class TypeBuilder;

class FirstPersonController final : public Behaviour {
public:
    float walkSpeed = 3;          // metres per second
    float sprintSpeed = 5;
    float crouchSpeed = 1.5f;
    float jumpHeight = 1;         // metres at the top of a jump
    float gravity = -9.81f;       // metres per second², along y
    float crouchHeight = 1;       // capsule height while crouching
    float headBobAmount = 0.05f;  // metres up and down
    float headBobFrequency = 10;  // radians of bob per second at walking speed
    Ref<Transform> head;          // bobbed and lowered when crouching; optional
    bool canControl = true;
    bool canMove = true;
    bool driveHeadingFromLook = true;

    float lookSensitivity() const { return lookSensitivity_; }
    void SetLookSensitivity(float sensitivity) { lookSensitivity_ = sensitivity; }
    void SetCanControl(bool on) { canControl = on; }
    void SetCanMove(bool on) { canMove = on; }

    // Degrees about y that the body faces and walks relative to.
    float heading() const;
    void SetHeading(float degrees);

    // On the ground and moving under the player's own walk input (sprinting included).
    bool isWalking() const { return walking_; }
    bool isSprinting() const { return sprinting_; }
    bool isCrouching() const { return crouching_; }
    bool isGrounded() const;
    // The body's velocity over the last frame, as actually moved.
    Vec3 velocity() const { return velocity_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<FirstPersonController>& t);

private:
    void SetCrouching(bool crouch);
    bool HasHeadroom() const;
    void UpdateHead(float dt, float speed);

    float lookSensitivity_ = 2;
    Ref<CharacterController> body_;
    float standHeight_ = 2;
    Vec3 standCenter_{0, 0, 0};
    float crouchDrop_ = 0;  // how much lower the capsule's top is while crouching
    float verticalSpeed_ = 0;
    Vec3 velocity_{0, 0, 0};
    bool walking_ = false;
    bool sprinting_ = false;
    bool crouching_ = false;
    bool grounded_ = false;
    float heading_ = 0;
    // Head motion.
    Ref<Transform> headSeen_;
    Vec3 headBase_{0, 0, 0};
    float headCrouchOffset_ = 0;
    float bobPhase_ = 0;
    float bob_ = 0;
};

}  // namespace engine
