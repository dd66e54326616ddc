/*
 * Plays a camera shot as a routine whose waits set its timing. Focus runs the whole sequence, or
 * stops short of the release when EndManually is set, and FocusEnd starts a separate routine that
 * does the closing part. Both routines go through SetShotLive for the camera and SetFocusOfHud for
 * the HUD and the player's control.
 */
#include "game/camera/camera_focus.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/camera_manager.h"
#include "game/hud/ui_manager.h"

namespace game {

void CameraFocus::Describe(engine::TypeBuilder<CameraFocus>& t) {
    using C = CameraFocus;
    t.field("FocusTimer", &C::FocusTimer)
        .field("Priority", &C::Priority)
        .field("BlendModeStart", &C::BlendModeStart)
        .field("BlendModeEnd", &C::BlendModeEnd)
        .field("OffControls", &C::OffControls)
        .field("OnControls", &C::OnControls)
        .field("StartDelay", &C::StartDelay)
        .field("StartEventDelay", &C::StartEventDelay)
        .field("EndEventDelay", &C::EndEventDelay)
        .field("EndManually", &C::EndManually)
        .field("VirtualCameraFocus", &C::VirtualCameraFocus)
        .field("DisableAtEnd", &C::DisableAtEnd)
        .field("On_VirtualCameraFocus_Start", &C::On_VirtualCameraFocus_Start)
        .field("On_VirtualCameraFocus_End", &C::On_VirtualCameraFocus_End)
        .op("Focus", &C::Focus)
        .op("FocusEnd", &C::FocusEnd);
}

void CameraFocus::Start() {
    if (VirtualCameraFocus) VirtualCameraFocus->gameObject().SetActive(false);
}

void CameraFocus::Focus() { StartRoutine(FocusNumerator()); }

void CameraFocus::FocusEnd() { StartRoutine(EndManulayNumerator()); }

// A live shot takes Priority, 11 by default; a released one drops to 0 and its object is
// deactivated as well.
void CameraFocus::SetShotLive(bool live) {
    if (!VirtualCameraFocus) return;
    VirtualCameraFocus->gameObject().SetActive(live);
    VirtualCameraFocus->SetPriority(live ? Priority : 0);
}

// A scene without a HUD skips it (and so leaves the player's control as it is).
void CameraFocus::SetFocusOfHud(bool focus) {
    if (UIManager* ui = UIManager::Existing(world())) ui->Focus(focus);
}

// With the default values the start event fires at once, the end blend is set at 5 s, and the
// camera is released at 5.1 s, followed by the end event.
engine::Routine CameraFocus::FocusNumerator() {
    co_await engine::Wait::Seconds(StartDelay);
    // Set before the camera goes live, so the brain already has this blend when the switch begins.
    if (CameraManager* cameras = CameraManager::Instance(world())) cameras->BlendModeChange(BlendModeStart);
    SetShotLive(true);
    SetFocusOfHud(OffControls);

    co_await engine::Wait::Seconds(StartEventDelay);
    On_VirtualCameraFocus_Start.Invoke();

    co_await engine::Wait::Seconds(FocusTimer);
    if (CameraManager* cameras = CameraManager::Instance(world())) cameras->BlendModeChange(BlendModeEnd);

    co_await engine::Wait::Seconds(kReleaseDelay);
    // The end blend is already set by now, ready for the release that FocusEnd makes later.
    if (EndManually) co_return;
    SetShotLive(false);

    co_await engine::Wait::Seconds(EndEventDelay);
    On_VirtualCameraFocus_End.Invoke();
    // The value is inverted because true takes control away: OnControls true passes false and
    // gives it back, while OnControls false keeps it off.
    SetFocusOfHud(!OnControls);
}

// Sets no blend of its own, so the view leaves the shot with whatever blend the brain holds at
// that moment.
engine::Routine CameraFocus::EndManulayNumerator() {
    SetShotLive(false);
    co_await engine::Wait::Seconds(EndEventDelay);
    On_VirtualCameraFocus_End.Invoke();
    SetFocusOfHud(!OnControls);
    // Comes last, after the end event and the HUD call, so both happen before this object is
    // deactivated.
    gameObject().SetActive(!DisableAtEnd);
}

}  // namespace game
