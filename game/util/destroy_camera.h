#pragma once
// Destroys its object as soon as it is created (a camera left in a scene for editing only).
#include "engine/core/component.h"

namespace game {

class DestroyCamera : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game
