#pragma once
// Destroys its object DestroyTime seconds of game time after start (frozen while paused), even
// if the object is deactivated in the meantime.
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class DestroyOnTime : public engine::Behaviour {
public:
    float DestroyTime = 0;

    void Start() override;

    static void Describe(engine::TypeBuilder<DestroyOnTime>& t);
};

}  // namespace game
