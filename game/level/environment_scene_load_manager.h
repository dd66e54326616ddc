#pragma once
// Adds the environment scene to the gameplay scene in the background, waits for it, then starts
// the activity manager.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"

namespace engine { class GameObject; class World; template <class T> class TypeBuilder; }

namespace game {

class EnvironmentSceneLoadManager : public engine::Behaviour {
public:
    std::string SceneName;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> Env;

    // The stored instance when live, else the first active one found (stored); never creates.
    static EnvironmentSceneLoadManager* Instance(engine::World& world);
    void LoadScene(std::string str);

    void Awake() override;
    void Start() override;
    static void Describe(engine::TypeBuilder<EnvironmentSceneLoadManager>& t);

private:
    engine::Routine LoadingScene(std::string scene);
    std::shared_ptr<engine::AsyncOperation> operation;
};

}  // namespace game
