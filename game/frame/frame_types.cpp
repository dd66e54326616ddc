#include "game/frame/frame_types.h"

#include <functional>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/frame/activity_manager.h"
#include "game/frame/environment_scene_load_manager.h"
#include "game/frame/game_manager.h"
#include "game/frame/loading_script.h"
#include "game/frame/splash.h"

namespace game {

namespace {

// A level row without its activity can never be started, and an environment loader without a
// scene name has nothing to load: both are reported before play.
void registerFrameSceneCheck(engine::TypeRegistry& types) {
    types.addSceneCheck([](const engine::Scene& scene, std::vector<std::string>& errors) {
        std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& go) {
            for (const ActivityManager* m : go.GetComponents<ActivityManager>())
                for (size_t i = 0; i < m->Activities.size(); ++i)
                    if (!m->Activities[i].Activity)
                        errors.push_back(scene.file + ": " + go.path() + ": ActivityManager.Activities row " +
                                         std::to_string(i) + " (LevelIndex " +
                                         std::to_string(m->Activities[i].LevelIndex) +
                                         ") has no Activity; that level could never start");
            for (const EnvironmentSceneLoadManager* l : go.GetComponents<EnvironmentSceneLoadManager>())
                if (l->SceneName.empty())
                    errors.push_back(scene.file + ": " + go.path() +
                                     ": EnvironmentSceneLoadManager.SceneName is empty; it names the environment "
                                     "scene to add");
            for (const auto& c : go.children()) visit(*c);
        };
        for (const auto& r : scene.roots()) visit(*r);
    });
}

}  // namespace

void registerFrameTypes(engine::TypeRegistry& types) {
    types.add<Splash>("Splash");
    types.add<LoadingScript>("LoadingScript");
    types.add<GameManager>("GameManager");
    types.record<ActivityData>("ActivityData");
    types.add<Activity>("Activity");
    types.add<ActivityManager>("ActivityManager");
    types.add<EnvironmentSceneLoadManager>("EnvironmentSceneLoadManager");
    registerFrameSceneCheck(types);
}

}  // namespace game
