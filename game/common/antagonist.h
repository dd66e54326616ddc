#pragma once
// The antagonist as the gun sees it (the AI layer's character implements it), so the carried
// gun can start her chase and her death animation without depending on the AI layer.
#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace game {

class Antagonist : public engine::Behaviour {
public:
    // Starts the chase.
    virtual void DetectPlayer() = 0;
    // Her animator (taken on start), or null.
    virtual engine::Animator* animator() const = 0;
};

}  // namespace game
