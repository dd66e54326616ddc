#pragma once
// Sits on a virtual camera. When enabled it waits, a frame at a time, for the game manager to
// exist, then looks up the virtual camera on its own object; it changes nothing on it (its two
// flags are kept for scene data that sets them).
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class CameraTargetSetPlayer : public engine::Behaviour {
public:
    bool SetFollow = true;
    bool SetLookAt = true;

    void OnEnable() override;

    // The camera found once the game manager existed; null before that.
    engine::VirtualCamera* foundCamera() const { return camera_.get(); }

    static void Describe(engine::TypeBuilder<CameraTargetSetPlayer>& t);

private:
    engine::Routine SetTarget();

    engine::Ref<engine::VirtualCamera> camera_;
};

}  // namespace game
