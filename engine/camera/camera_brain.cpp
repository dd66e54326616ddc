/*
 * Chooses the camera to show, blends towards it and writes the resulting pose to the transform.
 * Each step advances the blend's clock, asks the camera service for the best live camera, cuts or
 * starts a blend if that has changed, and works out the brain's own pose, which the topmost
 * override may then replace. The own pose and the pose last written are kept apart, so that
 * clearing an override can blend back from what was on screen.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>

#include "engine/camera/camera_service.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

void CameraBrain::OnEnable() { world().get<CameraService>().Add(*this); }

void CameraBrain::OnDisable() {
    if (auto* s = world().find<CameraService>()) s->Remove(*this);
    blending_ = false;
}

void CameraBrain::ManualUpdate() {
    const Time& t = world().time();
    Step(ignoreTimeScale ? t.unscaledDeltaTime() : t.deltaTime());
}

// Gives the pose before overrides: the active camera's, a mix during a blend, or the last own pose
// when no camera is active. It also has side effects: UpdatePose may move the cameras involved,
// and the blend's progress and weight are refreshed.
CameraPose CameraBrain::OwnPose() {
    VirtualCamera* to = active_.get();
    if (!to) return own_;
    const CameraPose target = to->UpdatePose();
    if (!blending_) return target;
    // The old camera keeps moving during the blend for as long as it exists; after that its last
    // pose is used. A blend without a `from` camera keeps its starting pose fixed.
    if (VirtualCamera* from = blend_.from.get()) blendFromPose_ = from->UpdatePose();
    blend_.progress = blend_.duration > 0 ? std::min(blend_.elapsed / blend_.duration, 1.0f) : 1.0f;
    blend_.weight = BlendWeight(blend_.style, blend_.progress, blendCurve_);
    return LerpPose(blendFromPose_, target, blend_.weight);
}

// The starting pose has to be taken before `blend_`, `blendCurve_` and `active_` are replaced,
// because OwnPose reads all three.
void CameraBrain::StartBlend(VirtualCamera& to) {
    CameraBlendState b;
    if (blending_) {
        // Interrupted: start from what is shown now.
        blendFromPose_ = OwnPose();
    } else if (VirtualCamera* from = active_.get()) {
        b.from = from;
        blendFromPose_ = from->UpdatePose();
    } else {
        // No camera is active, for example because none was live for a while, so the blend starts
        // from the last own pose.
        blendFromPose_ = own_;
    }
    b.to = &to;
    b.duration = defaultBlend.seconds;
    b.style = defaultBlend.style;
    blendCurve_ = defaultBlend.customCurve;
    blend_ = std::move(b);
    active_ = &to;
    blending_ = true;
}

void CameraBrain::Step(float dt) {
    if (!isActiveAndEnabled()) return;
    // Negative and NaN steps count as 0, so a blend cannot run backwards; the camera choice and
    // the pose are still updated.
    if (!(dt > 0)) dt = 0;
    if (blending_) {
        blend_.elapsed += dt;
        // A finished blend is closed before the camera is chosen, so a change in this same step
        // starts from the active camera and not from an interrupted mix.
        if (blend_.elapsed >= blend_.duration) {
            blending_ = false;
            blend_.progress = blend_.weight = 1;
        }
    }

    CameraService& service = world().get<CameraService>();
    VirtualCamera* best = service.Best();
    if (best != active_.get()) {
        if (!best) {
            active_ = nullptr;
            blending_ = false;
        } else if (!hasOwn_ || defaultBlend.isCut()) {
            // The first camera is taken at once, even with a blend set, since there is no earlier
            // pose to start from.
            active_ = best;
            blending_ = false;
        } else {
            StartBlend(*best);
        }
    }
    bool show = false;
    if (active_) {
        own_ = OwnPose();
        hasOwn_ = true;
        show = true;
    }
    CameraPose out = own_;
    if (!overrides_.empty()) {
        const Override& o = overrides_.back();
        VirtualCamera* a = o.from.get();
        VirtualCamera* b = o.to.get();
        if (a || b) {
            // A missing side is the brain's own choice (or, before it has one, the other side).
            CameraPose pa, pb;
            // Both cameras present are asked first, because either pose may have to stand in for
            // the missing side below.
            if (a) pa = a->UpdatePose();
            if (b) pb = b->UpdatePose();
            if (!a) pa = hasOwn_ ? own_ : pb;
            if (!b) pb = hasOwn_ ? own_ : pa;
            out = LerpPose(pa, pb, o.weight);
            show = true;
        }
    }
    // With neither an active camera nor a usable override, the transform and the last output stay
    // as they were.
    if (!show) return;
    transform().SetPositionAndRotation(out.position, out.rotation);
    output_ = out;
    hasOutput_ = true;
    fieldOfView_ = out.fieldOfView;
}

// A known id is updated where it stands, so changing the weight every frame does not alter which
// override is on top. Only a new id goes to the top.
void CameraBrain::SetOverride(VirtualCamera* from, VirtualCamera* to, float weight, int id) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    for (Override& o : overrides_)
        if (o.id == id) {
            o.from = from;
            o.to = to;
            o.weight = weight;
            return;
        }
    overrides_.push_back({id, from, to, weight});
}

void CameraBrain::ClearOverride(int id) {
    auto it = std::find_if(overrides_.begin(), overrides_.end(), [id](const Override& o) { return o.id == id; });
    if (it == overrides_.end()) return;
    const bool top = it + 1 == overrides_.end();
    // Copied before the erase, which invalidates the iterator; the cameras and weight are needed
    // below.
    const Override gone = *it;
    overrides_.erase(it);
    if (!top || !overrides_.empty() || !hasOutput_) return;
    // Back to the brain's own camera: blend from what the override showed.
    VirtualCamera* own = active_.get();
    if (!own || defaultBlend.isCut()) return;
    // The override was already showing this camera in full, so there is nothing to blend.
    if (gone.to.get() == own && gone.weight >= 1) return;
    CameraBlendState b;
    b.to = own;
    b.duration = defaultBlend.seconds;
    b.style = defaultBlend.style;
    blendCurve_ = defaultBlend.customCurve;
    blend_ = std::move(b);
    blendFromPose_ = output_;
    blending_ = true;
}

void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
    t.field("defaultBlend", &CameraBrain::defaultBlend)
        .field("updateMethod", &CameraBrain::updateMethod)
        .field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
        .state("activeVirtualCamera", &CameraBrain::active_)
        .state("isBlending", &CameraBrain::blending_)
        .state("activeBlend", &CameraBrain::blend_)
        .state("fieldOfView", &CameraBrain::fieldOfView_)
        .op("ManualUpdate", &CameraBrain::ManualUpdate);
}

}  // namespace engine
