#include "game/camera/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

namespace {

// The manager's own class-wide instance. The base's slot is keyed by CameraManager itself and is
// never filled, since the creation step is empty; this one is keyed by the base class, which
// nothing else uses as a key.
engine::Ref<singleton<CameraManager>>& OwnSlot(engine::World& world) {
    return world.StaticSlot<singleton<CameraManager>>();
}

// Heading turns smaller than this are rounding, not a turn.
constexpr float kHeadingEpsilon = 1e-3f;

}  // namespace

void CameraManager::Describe(engine::TypeBuilder<CameraManager>& t) {
    using C = CameraManager;
    t.field("Player", &C::Player)
        .field("CameraBrain", &C::CameraBrain)
        .field("FollowTarget", &C::FollowTarget)
        .state("FollowTargetOffset", &C::FollowTargetOffset)
        .field("m_TurnSpeed", &C::m_TurnSpeed)
        .field("m_TurnSmoothing", &C::m_TurnSmoothing)
        .state("m_LookAngle", &C::m_LookAngle)
        .state("m_TiltAngle", &C::m_TiltAngle)
        .state("m_PivotTargetRot", &C::m_PivotTargetRot)
        .field("ClampNormalMin", &C::ClampNormalMin)
        .field("ClampNormalMax", &C::ClampNormalMax)
        .field("HoldPos", &C::HoldPos)
        .state("gameManager", &C::gameManager)
        .state("x", &C::x)
        .state("y", &C::y)
        // The pivot's local Euler angles after the last look step, tilt signed (negative is up):
        // what designers expect in runs.
        .state("pivotAngles", &C::pivotAngles_)
        .op("ChangeCameraUpdateMode", static_cast<void (C::*)(int)>(&C::ChangeCameraUpdateMode))
        .op("ChangeCameraUpdateMode", static_cast<void (C::*)(engine::CameraUpdateMethod)>(&C::ChangeCameraUpdateMode))
        .op("CameraResetBack", &C::CameraResetBack);
}

CameraManager* CameraManager::Instance(engine::World& world) {
    auto& slot = OwnSlot(world);
    if (singleton<CameraManager>* s = slot.get()) return static_cast<CameraManager*>(s);
    CameraManager* found = world.FindObjectOfType<CameraManager>();
    slot = found;
    return found;
}

CameraManager* CameraManager::Stored(engine::World& world) {
    return static_cast<CameraManager*>(OwnSlot(world).get());
}

void CameraManager::Start() { Init(); }

void CameraManager::Init() {
    gameManager = GameManager::Instance(world());
    if (!FollowTarget) {
        world().log().Warning("CameraManager on \"" + gameObject().path() +
                              "\": FollowTarget is not set; the view does not follow the player or turn");
        return;
    }
    m_PivotTargetRot = FollowTarget->localRotation();
    FollowTargetOffset = FollowTarget->localPosition();
    FollowTarget->SetParent(nullptr, true);
    NoteAngles();
}

void CameraManager::Update() {
    FollowBodyTurn();
    CameraInputCheck();
    SteerBody();
}

float CameraManager::ClampTilt(float tilt, float min, float max) {
    if (tilt > 180) tilt -= 360;
    if (tilt < -min) tilt = -min;
    if (tilt > max) tilt = max;
    return tilt;
}

void CameraManager::CameraInputCheck() {
    const engine::Input& input = world().get<engine::Input>();
    x = input.GetAxis(engine::axis::kMouseX);
    y = input.GetAxis(engine::axis::kMouseY);
    if (!FollowTarget) return;
    engine::Transform& pivot = *FollowTarget;

    // A plain sum: the body's rotation never turns the offset.
    if (Player) pivot.SetPosition(Player->position() + FollowTargetOffset);

    // Per-frame steps: the axes are already amounts for this frame.
    m_LookAngle = x * m_TurnSpeed;
    m_TiltAngle = -(y * m_TurnSpeed);
    m_PivotTargetRot = engine::math::Euler(m_TiltAngle, m_LookAngle, 0);

    // The step in the pivot's own frame.
    const engine::Quat current = pivot.rotation();
    const engine::Quat goal = current * LimitedStep(pivot);
    if (m_TurnSmoothing > 0) {
        // Slerp clamps its factor to [0, 1].
        pivot.SetRotation(engine::math::Slerp(current, goal, m_TurnSmoothing * world().time().deltaTime()));
    } else {
        pivot.SetRotation(goal);
    }

    // Clamp the tilt and drop the roll that turning in the pivot's own frame builds up.
    const engine::Vec3 e = pivot.localEulerAngles();
    pivot.SetLocalEulerAngles({ClampTilt(e.x, ClampNormalMin, ClampNormalMax), e.y, 0});
    NoteAngles();
}

// A tilt step that carried the view over the vertical would read back turned round (heading +
// 180, roll 180), and the clamp would then leave the view facing backwards; at the vertical
// itself the reading is undefined. So a flick is cut a degree short of the vertical; the clamp
// then stops it at its limit as usual. Steps that stay short of it are applied as they are.
engine::Quat CameraManager::LimitedStep(const engine::Transform& pivot) const {
    constexpr float kNearVertical = 89;
    const engine::Vec3 e = pivot.localEulerAngles();
    const float p = e.x > 180 ? e.x - 360 : e.x;
    const float lo = std::min(-kNearVertical - p, 0.0f);
    const float hi = std::max(kNearVertical - p, 0.0f);
    if (m_TiltAngle >= lo && m_TiltAngle <= hi) return m_PivotTargetRot;
    return engine::math::Euler(std::clamp(m_TiltAngle, lo, hi), m_LookAngle, 0);
}

void CameraManager::ChangeCameraUpdateMode(int m_UpdateMethod) {
    if (m_UpdateMethod < 0 || m_UpdateMethod > int(engine::CameraUpdateMethod::ManualUpdate)) {
        world().log().Warning("CameraManager on \"" + gameObject().path() + "\": " + std::to_string(m_UpdateMethod) +
                              " is not a camera update method (0 to 3); the brain keeps its own");
        return;
    }
    if (CameraBrain) CameraBrain->updateMethod = static_cast<engine::CameraUpdateMethod>(m_UpdateMethod);
}

void CameraManager::ChangeCameraUpdateMode(engine::CameraUpdateMethod m_UpdateMethod) {
    ChangeCameraUpdateMode(int(m_UpdateMethod));
}

void CameraManager::BlendModeChange(engine::BlendDefinition Blend) {
    if (CameraBrain) CameraBrain->defaultBlend = std::move(Blend);
}

void CameraManager::CameraResetBack() {
    GameManager* gm = gameManager ? gameManager.get() : GameManager::Existing(world());
    if (!gm || !gm->player || !FollowTarget) return;
    const engine::Transform& player = *gm->player;
    LookAt(player.position() + player.forward(), *FollowTarget);
    // The view now faces the body: a turn of the body made before this call is taken in
    // already and must not be added again by the next frame's FollowBodyTurn.
    if (engine::FirstPersonController* body = Body()) steeredHeading_ = body->heading();
    NoteAngles();
}

void CameraManager::LookAt(engine::Vec3 target, engine::Transform& t) {
    const engine::Vec3 dir = target - t.position();
    if (glm::dot(dir, dir) < 1e-12f) return;  // no direction to look along
    engine::Quat q = engine::math::LookRotation(dir, engine::math::kUp);
    // Keeping w and y leaves the rotation about the vertical axis toward the target; the result
    // is normalised so that it is a rotation again.
    q.x = 0;
    q.z = 0;
    const float len = std::sqrt(q.w * q.w + q.y * q.y);
    if (len < 1e-6f) return;
    t.SetRotation(engine::Quat(q.w / len, 0, q.y / len, 0));
}

engine::FirstPersonController* CameraManager::Body() {
    engine::FirstPersonController* c = gameManager ? gameManager->_playerConroller.get() : nullptr;
    if (!c && Player) c = Player->GetComponent<engine::FirstPersonController>();
    if (c != body_.get()) {
        body_ = c;
        steeredHeading_.reset();
        // The view drives the body from now on; the controller no longer turns it from the look axis.
        if (c) c->driveHeadingFromLook = false;
    }
    return c;
}

void CameraManager::FollowBodyTurn() {
    if (!FollowTarget) return;  // without a view the body keeps its controller's own look
    engine::FirstPersonController* body = Body();
    if (!body || !steeredHeading_) return;
    const float turn = engine::math::DeltaAngle(*steeredHeading_, body->heading());
    if (std::abs(turn) <= kHeadingEpsilon) return;
    // Someone else turned the body: the view turns with it, keeping its tilt.
    FollowTarget->SetRotation(engine::math::AngleAxis(turn, engine::math::kUp) * FollowTarget->rotation());
}

void CameraManager::SteerBody() {
    if (!FollowTarget) return;
    engine::FirstPersonController* body = Body();
    if (!body) return;
    body->SetHeading(FollowTarget->eulerAngles().y);
    steeredHeading_ = body->heading();
}

void CameraManager::NoteAngles() {
    if (!FollowTarget) return;
    const engine::Vec3 e = FollowTarget->localEulerAngles();
    pivotAngles_ = {e.x > 180 ? e.x - 360 : e.x, e.y, e.z};
}

}  // namespace game
