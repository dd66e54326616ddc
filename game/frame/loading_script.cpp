/*
 * Runs a scene load as a routine: it requests the load, shows the panel, polls once per frame and
 * hides the panel when done. The panel is optional.
 */
#include "game/frame/loading_script.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void LoadingScript::Describe(engine::TypeBuilder<LoadingScript>& t) {
    t.field("_loadPanel", &LoadingScript::_loadPanel).op("LoadScene", &LoadingScript::LoadScene);
}

LoadingScript* LoadingScript::Instance(engine::World& world) {
    engine::Ref<LoadingScript>& slot = world.StaticSlot<LoadingScript>();
    // A stored reference whose object is gone yields null, which leads to a new search.
    if (LoadingScript* s = slot.get()) return s;
    slot = world.FindObjectOfType<LoadingScript>();
    return slot.get();
}

void LoadingScript::LoadScene(std::string Name) { StartRoutine(OnLOAd(std::move(Name))); }

// The name is taken by value, so the routine owns its copy after the caller returns.
engine::Routine LoadingScript::OnLOAd(std::string Name) {
    auto op = world().scenes().LoadSceneAsync(Name, engine::LoadMode::Single);
    if (_loadPanel) _loadPanel->SetActive(true);
    while (true) {
        if (op->isDone()) {
            if (_loadPanel) _loadPanel->SetActive(false);
            co_return;
        }
        co_await engine::Wait::NextFrame();
    }
}

}  // namespace game
