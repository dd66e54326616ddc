#pragma once
// Replaces the loaded scenes with a named scene in the background, behind a loading panel.
// One lives in each scene that can leave for another.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine { class GameObject; class World; template <class T> class TypeBuilder; }

namespace game {

class LoadingScript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _loadPanel;

    // The stored instance when live, else the first active one found (stored); never creates.
    static LoadingScript* Instance(engine::World& world);
    // Each call starts another load; there is no guard against a second request.
    void LoadScene(std::string Name);

    static void Describe(engine::TypeBuilder<LoadingScript>& t);

private:
    engine::Routine OnLOAd(std::string Name);
};

}  // namespace game
