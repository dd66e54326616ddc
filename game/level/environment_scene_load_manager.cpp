/*
 * Loads a named scene on top of the running one while an overlay is shown, then initializes the
 * activity manager. Start loads SceneName, LoadScene any other name, and both run the same
 * LoadingScene routine. One instance per world is kept in a static slot, which either Awake or the
 * first Instance call fills.
 */
#include "game/level/environment_scene_load_manager.h"

#include "engine/core/type_registry.h"
#include "game/level/activity_manager.h"
#include "game/frame/game_manager.h"

namespace game {

void EnvironmentSceneLoadManager::Describe(engine::TypeBuilder<EnvironmentSceneLoadManager>& t) {
    using M = EnvironmentSceneLoadManager;
    t.field("SceneName", &M::SceneName).field("Loading", &M::Loading).field("Env", &M::Env).op("LoadScene", &M::LoadScene);
}

EnvironmentSceneLoadManager* EnvironmentSceneLoadManager::Instance(engine::World& world) {
    auto& slot = world.StaticSlot<EnvironmentSceneLoadManager>();
    if (auto* s = slot.get()) return s;
    slot = world.FindObjectOfType<EnvironmentSceneLoadManager>();
    return slot.get();
}

void EnvironmentSceneLoadManager::Awake() {
    auto& slot = world().StaticSlot<EnvironmentSceneLoadManager>();
    // A second loader does not displace the one already stored.
    if (!slot) slot = this;
}

// The routine's first step runs inside StartRoutine, so the overlay is up and the load has
// begun before Env is activated.
void EnvironmentSceneLoadManager::Start() {
    StartRoutine(LoadingScene(SceneName));
    if (Env) Env->SetActive(true);
}

void EnvironmentSceneLoadManager::LoadScene(std::string str) { StartRoutine(LoadingScene(std::move(str))); }

// The name is taken by value because the routine outlives its caller's string across the waits.
// After the load it also waits for the game manager, since Activity::Initialize uses that manager
// without a null test when it places the player.
engine::Routine EnvironmentSceneLoadManager::LoadingScene(std::string scene) {
    world().time().SetTimeScale(1);
    if (Loading) Loading->SetActive(true);
    // Additive mode keeps the scenes already loaded, including the one this component runs in.
    operation = world().scenes().LoadSceneAsync(scene, engine::LoadMode::Additive);
    while (!operation->isDone()) co_await engine::Wait::NextFrame();
    while (!GameManager::Instance(world())) co_await engine::Wait::NextFrame();
    if (Loading) Loading->SetActive(false);
    if (ActivityManager* m = ActivityManager::Instance(world())) m->Initialize();
}

}  // namespace game
