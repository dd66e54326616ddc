/*
 * Puts the lights out as a collider leaves, provided the player has the lighter, then passes
 * control to the scene's OnComplete list.
 */
#include "game/events/light_off.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/pick.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_manager.h"

namespace game {

void LightOff::Describe(engine::TypeBuilder<LightOff>& t) { t.field("OnComplete", &LightOff::OnComplete); }

void LightOff::OnTriggerExit(engine::Collider&) {
    Pick* pick = Pick::Existing(world());
    // Without a Pick or the lighter the exit does nothing, and a later exit tries again.
    if (!pick || !pick->LighterPick) return;
    LightManager::Instance(world())->HandleLights(false);
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::FuseCircuitOff);
    OnComplete.Invoke();
}

}  // namespace game
