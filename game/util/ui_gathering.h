#pragma once
// Moves its object under the HUD's group `time` seconds of game time after start, keeping its
// world position. Derived components may change the start step and the move.
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UIGathering : public engine::Behaviour {
public:
    float time = 1;

    void Start() override;
    virtual void SendThis();

    static void Describe(engine::TypeBuilder<UIGathering>& t);
};

}  // namespace game
