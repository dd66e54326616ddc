/*
 * Makes the phone usable and starts its ring when the player enters, then deactivates itself.
 */
#include "game/events/phone_call.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/interaction/phone_interact.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void PhoneCall::Describe(engine::TypeBuilder<PhoneCall>& t) { t.field("Phone", &PhoneCall::Phone); }

void PhoneCall::OnTriggerEnter(engine::Collider& other) {
    // Other colliders must return here, before the deactivation below, or they would use up the
    // trigger ahead of the player.
    if (!other.gameObject().CompareTag("Player")) return;
    if (Phone) Phone->canInteract = true;
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::PhoneCall);
    gameObject().SetActive(false);
}

}  // namespace game
