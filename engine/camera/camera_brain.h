#pragma once
// The camera brain, on the main camera's object: each update it finds the live virtual camera
// of highest priority (the most recently activated wins a tie) and writes its pose to this
// object's transform, blending with `defaultBlend` whenever that camera changes. A change in
// the middle of a blend starts the new blend from the pose shown at that moment.
//
// A timeline can take over through an override (`SetOverride`): the brain then shows the
// override's cameras, mixed by its weight, until the override is cleared, and blends back to
// its own camera with the default blend.
//
// Switched off, the brain stops writing the transform and drops a blend in progress; switched
// on again, it resumes with the camera that is best then.
#include <vector>

#include "engine/camera/blend_definition.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

template <class T> class TypeBuilder;

enum class CameraUpdateMethod : int {
    FixedUpdate = 0,   // with each physics step
    LateUpdate = 1,    // once per frame, after all per-frame work
    SmartUpdate = 2,   // per followed target; here the same as LateUpdate
    ManualUpdate = 3,  // only when ManualUpdate() is called
};

// The blend in progress, readable by tests and dumps.
struct CameraBlendState {
    Ref<VirtualCamera> from;  // null when the blend starts from a pose (an interrupted blend)
    Ref<VirtualCamera> to;
    float elapsed = 0;
    float duration = 0;
    int style = 0;
    float progress = 0;  // elapsed / duration, 0 to 1
    float weight = 0;    // the shaped weight of `to`
};

class CameraBrain final : public Behaviour {
public:
    BlendDefinition defaultBlend;
    CameraUpdateMethod updateMethod = CameraUpdateMethod::SmartUpdate;
    bool ignoreTimeScale = false;  // blends run on real time

    // The camera the brain shows, or is blending to; null when no camera is live.
    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    const CameraBlendState& activeBlend() const { return blend_; }
    // The field of view of the pose shown (blended).
    float fieldOfView() const { return fieldOfView_; }
    // The pose last written to the transform.
    const CameraPose& outputPose() const { return output_; }

    // Steps the brain by the frame's delta time (game or real, per ignoreTimeScale). With
    // updateMethod ManualUpdate this is the only way it moves; otherwise it steps by itself.
    void ManualUpdate();
    // Steps the brain by `deltaTime` seconds (the camera service calls this).
    void Step(float deltaTime);

    // Overrides (used by timelines). A new id for an override of one's own (ids are > 0).
    int NewOverrideId() { return ++lastOverrideId_; }
    // Shows `from` mixed towards `to` by `weight`; a null camera stands for the brain's own
    // choice. The most recently started override is on top.
    void SetOverride(VirtualCamera* from, VirtualCamera* to, float weight, int id = 0);
    void ClearOverride(int id = 0);
    bool hasOverride() const { return !overrides_.empty(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<CameraBrain>& t);

private:
    struct Override {
        int id = 0;
        Ref<VirtualCamera> from, to;
        float weight = 1;
    };
    CameraPose OwnPose();
    void StartBlend(VirtualCamera& to);

    Ref<VirtualCamera> active_;
    bool blending_ = false;
    CameraBlendState blend_;
    CameraPose blendFromPose_;  // `from`'s latest pose, or the pose an interrupted blend left
    AnimationCurve blendCurve_;
    CameraPose own_;            // the brain's own choice, before overrides
    bool hasOwn_ = false;
    CameraPose output_;
    bool hasOutput_ = false;
    float fieldOfView_ = 60;
    std::vector<Override> overrides_;
    int lastOverrideId_ = 0;
};

}  // namespace engine
