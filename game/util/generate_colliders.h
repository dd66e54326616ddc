#pragma once
// Colliders for a whole model at once, then the component removes itself (so a second call
// finds nothing to run on): GanerateColliders gives every mesh renderer's object that has no
// collider a mesh collider of the renderer's mesh; RemoveColliders takes them all away.
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GenerateColliders : public engine::Behaviour {
public:
    void GanerateColliders();
    void RemoveColliders();

    static void Describe(engine::TypeBuilder<GenerateColliders>& t);
};

}  // namespace game
