/*
 * Places a virtual camera by what it follows and looks at, and mixes two camera poses. The brain
 * asks for a pose when it needs one, and the camera's transform is brought up to date at that
 * moment. Enabling and disabling enter the camera in the service's live list and take it out.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_service.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

// Weights at or beyond the ends return that end exactly, so a custom curve that overshoots does
// not push the pose past either camera. Fields of view 60 and 40 at weight 0.25 give 55.
CameraPose LerpPose(const CameraPose& from, const CameraPose& to, float weight) {
    if (weight <= 0) return from;
    if (weight >= 1) return to;
    CameraPose p;
    p.position = from.position + (to.position - from.position) * weight;
    p.rotation = math::Slerp(from.rotation, to.rotation, weight);
    p.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight;
    return p;
}

CameraPose VirtualCamera::pose() const {
    const Transform& t = transform();
    return {t.position(), t.rotation(), fieldOfView};
}

// The position is settled before the rotation, because the look direction starts from the new
// position. Without a target the transform is only read.
CameraPose VirtualCamera::UpdatePose() {
    Transform& t = transform();
    CameraPose p{t.position(), t.rotation(), fieldOfView};
    const Transform* f = follow.get();
    const Transform* l = lookAt.get();
    if (!f && !l) return p;
    bool moved = false;
    if (f) {
        p.position = f->position() + followOffset;
        moved = true;
    }
    if (l) {
        const Vec3 d = l->position() - p.position;
        // A target practically at the camera's position gives no direction to look in, so the
        // present rotation is kept.
        if (glm::dot(d, d) > 1e-12f) p.rotation = math::LookRotation(d, math::kUp);
    } else if (f && followRotation) {
        p.rotation = f->rotation();
    }
    if (moved || l || followRotation) t.SetPositionAndRotation(p.position, p.rotation);
    return p;
}

// A fresh stamp wins only among equal priorities; a camera of higher priority still comes first.
void VirtualCamera::Prioritize() {
    activation_ = world().get<CameraService>().NextActivation();
}

void VirtualCamera::OnEnable() { world().get<CameraService>().Add(*this); }

void VirtualCamera::OnDisable() {
    if (auto* s = world().find<CameraService>()) s->Remove(*this);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("followRotation", &VirtualCamera::followRotation)
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .op("SetPriority", &VirtualCamera::SetPriority)
        .op("Prioritize", &VirtualCamera::Prioritize);
}

}  // namespace engine
