#pragma once
// The camera service keeps the live virtual cameras and the enabled camera brains of a world,
// and steps each brain at its update method's stage: with each physics step (FixedUpdate) or
// after LateUpdate (LateUpdate, SmartUpdate). ManualUpdate brains are stepped by their owner.
#include <cstdint>
#include <vector>

#include "engine/core/service.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

class CameraService final : public Service {
public:
    explicit CameraService(World& world);

    // The live camera of highest priority; of equal priorities the most recently activated.
    VirtualCamera* Best() const;
    const std::vector<VirtualCamera*>& liveCameras() const { return live_; }
    const std::vector<CameraBrain*>& brains() const { return brains_; }

    void OnStage(Stage stage) override;

private:
    friend class VirtualCamera;
    friend class CameraBrain;
    void Add(VirtualCamera& cam);
    void Remove(VirtualCamera& cam);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    std::uint64_t NextActivation() { return ++activations_; }

    std::vector<VirtualCamera*> live_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t activations_ = 0;
};

}  // namespace engine
