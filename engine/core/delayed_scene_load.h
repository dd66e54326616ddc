#pragma once
// Loads a scene in the background after a pause of real time: a splash or a timed hand-over
// that needs no code.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

template <class T> class TypeBuilder;

class DelayedSceneLoad : public Behaviour {
public:
    std::string scene;
    float realSeconds = 1.0f;
    bool additive = false;

    void Start() override;
    static void Describe(TypeBuilder<DelayedSceneLoad>& t);

private:
    Routine LoadLater();
};

}  // namespace engine
