/*
 * Exposes two operations that scene events can call by name.
 */
#include "game/frame/instance_manager.h"

#include "engine/core/type_registry.h"
#include "game/frame/fading.h"

namespace game {

void InstanceManager::Describe(engine::TypeBuilder<InstanceManager>& t) {
    t.op("fading", &InstanceManager::fading).op("ActiveCuttingSlider", &InstanceManager::ActiveCuttingSlider);
}

// Time is the wait, not the fade's length; going through DoFading also cancels any fade already
// running.
void InstanceManager::fading(float Time) { Fading::Instance(world())->DoFading(FadingMode::FadeOut, 1, Time); }

void InstanceManager::ActiveCuttingSlider(bool) {}

}  // namespace game
