/*
 * Start launches a routine that waits in real time, then begins a background load of the scene,
 * added to or replacing what is loaded.
 */
#include "engine/core/delayed_scene_load.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

void DelayedSceneLoad::Describe(TypeBuilder<DelayedSceneLoad>& t) {
    t.field("scene", &DelayedSceneLoad::scene)
        .field("realSeconds", &DelayedSceneLoad::realSeconds)
        .field("additive", &DelayedSceneLoad::additive);
}

void DelayedSceneLoad::Start() { StartRoutine(LoadLater()); }

Routine DelayedSceneLoad::LoadLater() {
    co_await Wait::Realtime(realSeconds);
    // Scene and additive are read after the wait, so changes made meanwhile count.
    world().log().Info("Loading scene " + scene);
    world().scenes().LoadSceneAsync(scene, additive ? LoadMode::Additive : LoadMode::Single);
}

}  // namespace engine
