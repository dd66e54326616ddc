#pragma once
// The first-person look: keeps the pivot that the gameplay virtual camera follows at a fixed
// world offset from the player body and turns it from the look axes every frame, with the tilt
// clamped. Also owns the main camera's brain for the rest of the game (default blend, update
// method), turns the view back to the player's heading after a cutscene, and holds the transform
// at which carried items are shown.
//
// The body follows the view: on its first frame it switches the player controller's own look
// (driveHeadingFromLook) off and from then on gives the controller the pivot's heading each
// frame, so walking goes where the player looks. When something else turns the body (a
// placement such as GameManager.SetPlayerPos), the view takes that turn first.
#include <optional>

#include "engine/camera/blend_definition.h"
#include "engine/camera/camera_brain.h"
#include "engine/character/first_person_controller.h"
#include "engine/core/math.h"
#include "game/frame/game_manager.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class CameraManager : public singleton<CameraManager> {
public:
    // Fields in class order.
    engine::Ref<engine::Transform> Player;
    engine::Ref<engine::CameraBrain> CameraBrain;
    engine::Ref<engine::Transform> FollowTarget;
    engine::Vec3 FollowTargetOffset{0, 0, 0};
    float m_TurnSpeed = 1.5f;
    float m_TurnSmoothing = 0;
    float m_LookAngle = 0;
    float m_TiltAngle = 0;
    engine::Quat m_PivotTargetRot{1, 0, 0, 0};
    float ClampNormalMin = 75;
    float ClampNormalMax = 75;
    engine::Ref<engine::Transform> HoldPos;
    engine::Ref<GameManager> gameManager;
    float x = 0;
    float y = 0;

    // The stored instance when live; otherwise the first live, active CameraManager found
    // (stored). It never creates one. Existing and Stored answer the same way, so no caller
    // reaches the base's slot, which this class never fills.
    static CameraManager* Instance(engine::World& world);
    static CameraManager* Existing(engine::World& world) { return Instance(world); }
    static CameraManager* Stored(engine::World& world);

    // The look step: the pivot follows the player and turns by this frame's look axes.
    void CameraInputCheck();
    void ChangeCameraUpdateMode(int m_UpdateMethod);
    void ChangeCameraUpdateMode(engine::CameraUpdateMethod m_UpdateMethod);
    // The brain's default blend becomes a copy of the whole definition.
    void BlendModeChange(engine::BlendDefinition Blend);
    // Turns the pivot to the player's heading, level and without roll.
    void CameraResetBack();

    // The tilt clamp of the look step: a tilt read in [0, 360) above 180 counts as negative
    // (upward), and the result lies in [-min, max].
    static float ClampTilt(float tilt, float min, float max);

    // The creation step does nothing: this manager keeps its own instance (see Instance).
    void Awake() override {}
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<CameraManager>& t);

private:
    void Init();
    // This frame's step, its tilt cut short of the vertical.
    engine::Quat LimitedStep(const engine::Transform& pivot) const;
    // Gives `t` the heading part of the look rotation from its position toward `target`.
    void LookAt(engine::Vec3 target, engine::Transform& t);
    engine::FirstPersonController* Body();
    void FollowBodyTurn();
    void SteerBody();
    void NoteAngles();

    engine::Ref<engine::FirstPersonController> body_;
    std::optional<float> steeredHeading_;  // the body heading this manager set last
    engine::Vec3 pivotAngles_{0, 0, 0};    // tilt (signed), heading, roll after the last step
};

}  // namespace game
