#pragma once
// The first scene's component: keeps the screen awake and, after a pause of real time, loads
// the main menu in the background.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"

namespace engine { class GameObject; template <class T> class TypeBuilder; }

namespace game {

class Splash : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Loading;
    float Time = 0;

    void Start() override;
    static void Describe(engine::TypeBuilder<Splash>& t);

private:
    engine::Routine LoadingScene(std::string name);
    std::shared_ptr<engine::AsyncOperation> operation;
};

}  // namespace game
