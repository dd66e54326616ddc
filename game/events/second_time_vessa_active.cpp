/*
 * Stages the second encounter when the player enters: sound first, then the antagonist, then the
 * lights, then the next trigger. The audio manager, the antagonist, her position and the next
 * trigger may each be absent, and the remaining steps still run.
 */
#include "game/events/second_time_vessa_active.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/frame/game_manager.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_manager.h"

namespace game {

void SecondTimeVessaActive::Describe(engine::TypeBuilder<SecondTimeVessaActive>& t) {
    t.field("AiPos", &SecondTimeVessaActive::AiPos).field("NextTrigger", &SecondTimeVessaActive::NextTrigger);
}

void SecondTimeVessaActive::OnTriggerEnter(engine::Collider& other) {
    // Other colliders are ignored, so they cannot use up the trigger before the player arrives.
    if (!other.gameObject().CompareTag("Player")) return;
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::BulbSmash);
    if (GameManager* gm = GameManager::Existing(world()); gm && gm->AI_Vessa) {
        // Placed before activation, so an inactive antagonist first appears at AiPos; without
        // AiPos she appears where she already was.
        if (AiPos) gm->AI_Vessa->transform().SetPositionAndRotation(AiPos->position(), AiPos->rotation());
        gm->AI_Vessa->SetActive(true);
    }
    LightManager::Instance(world())->HandleLights(false);
    if (NextTrigger) NextTrigger->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace game
