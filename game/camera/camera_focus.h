#pragma once
// One scripted camera shot: the shot's virtual camera is raised above the gameplay camera, the
// brain blends to it with the start blend, the shot is held, and the view blends back with the
// end blend. Delays and the hold run in game time, so a paused game holds the shot where it is.
// A shot with EndManually stays live after its hold until FocusEnd() is called.
#include "engine/camera/blend_definition.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/routine.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class CameraFocus : public engine::Behaviour {
public:
    // Fields in class order.
    float FocusTimer = 5;  // seconds held after the start event
    int Priority = 11;     // the shot camera's priority while live
    engine::BlendDefinition BlendModeStart{engine::BlendStyle::EaseInOut, 2};
    engine::BlendDefinition BlendModeEnd{engine::BlendStyle::EaseInOut, 2};
    bool OffControls = true;  // the player's control and the HUD off for the shot
    bool OnControls = true;   // and back on when it ends
    float StartDelay = 0;
    float StartEventDelay = 0;
    float EndEventDelay = 0;
    bool EndManually = false;
    engine::Ref<engine::VirtualCamera> VirtualCameraFocus;
    bool DisableAtEnd = true;  // a manually ended shot deactivates this object when it finishes
    engine::EventList On_VirtualCameraFocus_Start;
    engine::EventList On_VirtualCameraFocus_End;

    // Starts the shot.
    void Focus();
    // Ends the shot now (whether or not it is live): camera released, end event, control back.
    void FocusEnd();

    // The shot's camera stays idle until used.
    void Start() override;

    static void Describe(engine::TypeBuilder<CameraFocus>& t);

    // Seconds between setting the end blend and releasing the camera, so the brain blends out
    // with it.
    static constexpr float kReleaseDelay = 0.1f;

private:
    engine::Routine FocusNumerator();
    engine::Routine EndManulayNumerator();
    void SetShotLive(bool live);
    void SetFocusOfHud(bool focus);
};

}  // namespace game
