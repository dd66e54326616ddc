#pragma once
// Resets the camera brain's default blend from scene events.
#include "engine/camera/blend_definition.h"
#include "engine/core/component.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class MainCameraBlendController : public engine::Behaviour {
public:
    engine::BlendDefinition Blend{engine::BlendStyle::HardIn, 0.5f};

    // Switches the brain off, gives it a copy of Blend as its default blend, and switches it on
    // again (so a blend in progress is dropped).
    void setCamera();

    static void Describe(engine::TypeBuilder<MainCameraBlendController>& t);
};

}  // namespace game
