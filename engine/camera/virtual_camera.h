#pragma once
// A virtual camera: a pose the camera brain can show. It sits at `follow` + `followOffset`
// (world space) when it follows something, and turns to look at `lookAt` when that is set
// (or takes the followed target's rotation when `followRotation` is on); otherwise its own
// transform is the pose. It is live while enabled and active in hierarchy; among live cameras
// the brain shows the highest priority, and the most recently activated one wins a tie.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Transform;
template <class T> class TypeBuilder;

// Where a camera is and how it looks.
struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

// `from` to `to` by `weight` (0 gives `from`, 1 gives `to`).
CameraPose LerpPose(const CameraPose& from, const CameraPose& to, float weight);

class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset{0, 0, 0};
    bool followRotation = false;  // with no lookAt, aim as the followed target does
    float fieldOfView = 60;       // vertical, degrees

    // Moves this camera's transform to its follow / look-at targets and returns the pose.
    CameraPose UpdatePose();
    // The pose as the transform holds it now.
    CameraPose pose() const;

    bool isLive() const { return isActiveAndEnabled(); }
    // Orders cameras by when they went live: larger is more recent (0 before the first time).
    std::uint64_t activationOrder() const { return activation_; }
    // Makes this camera the most recently activated one, so it wins ties of priority.
    void Prioritize();
    void SetPriority(int p) { priority = p; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<VirtualCamera>& t);

private:
    friend class CameraService;
    std::uint64_t activation_ = 0;
    int liveSlot_ = -1;  // index in the camera service's live list
};

}  // namespace engine
