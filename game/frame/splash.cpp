/*
 * Shows the loading object, waits, then loads the menu scene and polls it each frame until done.
 */
#include "game/frame/splash.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void Splash::Describe(engine::TypeBuilder<Splash>& t) {
    t.field("Loading", &Splash::Loading).field("Time", &Splash::Time);
}

void Splash::Start() {
    world().application().SetKeepScreenOn(true);
    StartRoutine(LoadingScene("MainMenu"));
}

engine::Routine Splash::LoadingScene(std::string name) {
    if (Loading) Loading->SetActive(true);
    // Real time, so the pause does not depend on game time scale; the load is not requested until
    // it ends.
    co_await engine::Wait::Realtime(Time);
    operation = world().scenes().LoadSceneAsync(name, engine::LoadMode::Single);
    while (!operation->isDone()) co_await engine::Wait::NextFrame();
}

}  // namespace game
