/*
 * Keeps the live cameras and enabled brains, and steps the brains at the stages hooked in the
 * constructor. Cameras and brains join and leave through their own enable and disable calls, and a
 * brain being stepped asks back here for the best camera. A rising counter stamps each activation
 * to settle ties between equal priorities.
 */
#include "engine/camera/camera_service.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"

namespace engine {

CameraService::CameraService(World& world) : Service(world) {
    // After the physics simulation of each fixed step, and at the camera stage of the frame.
    world.Hook(Stage::PhysicsStep, *this, 100);
    world.Hook(Stage::CameraBrain, *this);
}

VirtualCamera* CameraService::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : live_) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activation_ > best->activation_))
            best = c;
    }
    return best;
}

// The stamp is renewed even for a camera already listed, which makes it the newest among equals;
// only a second list entry is avoided.
void CameraService::Add(VirtualCamera& cam) {
    cam.activation_ = NextActivation();
    if (cam.liveSlot_ >= 0) return;
    cam.liveSlot_ = int(live_.size());
    live_.push_back(&cam);
}

void CameraService::Remove(VirtualCamera& cam) {
    if (cam.liveSlot_ < 0) return;
    const size_t i = size_t(cam.liveSlot_);
    // The last entry fills the gap, so nothing has to be shifted: removing A from A, B, C leaves
    // C, B. Best does not depend on the order. The removed camera's slot is cleared last, because
    // if it was itself the last entry, the next line writes its slot again.
    live_[i] = live_.back();
    live_[i]->liveSlot_ = int(i);
    live_.pop_back();
    cam.liveSlot_ = -1;
}

void CameraService::Add(CameraBrain& brain) {
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void CameraService::Remove(CameraBrain& brain) {
    brains_.erase(std::remove(brains_.begin(), brains_.end(), &brain), brains_.end());
}

void CameraService::OnStage(Stage stage) {
    if (brains_.empty()) return;
    const Time& t = world().time();
    // Brains do not call out to game code, so the list stays as it is while they step.
    for (CameraBrain* b : brains_) {
        const CameraUpdateMethod m = b->updateMethod;
        if (stage == Stage::PhysicsStep && m == CameraUpdateMethod::FixedUpdate) {
            b->Step(t.fixedDeltaTime());
        } else if (stage == Stage::CameraBrain &&
                   (m == CameraUpdateMethod::LateUpdate || m == CameraUpdateMethod::SmartUpdate)) {
            b->Step(b->ignoreTimeScale ? t.unscaledDeltaTime() : t.deltaTime());
        }
    }
}

}  // namespace engine
