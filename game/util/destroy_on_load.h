#pragma once
// Destroys its object DestroyTime seconds of real time after start (paused or not).
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class DestroyOnLoad : public engine::Behaviour {
public:
    float DestroyTime = 0;

    void Start() override;

    static void Describe(engine::TypeBuilder<DestroyOnLoad>& t);

private:
    engine::Routine DestroyLater();
};

}  // namespace game
