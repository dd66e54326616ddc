/*
 * Counts frame time while the player walks on the ground and plays a random clip whenever the
 * interval is reached. Start finds the controller and, if none was assigned, the audio source on
 * the same object; Update then works from those references.
 */
#include "game/sound_light/player_foot_steps.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void PlayerFootSteps::Describe(engine::TypeBuilder<PlayerFootSteps>& t) {
    t.field("walkStepInterval", &PlayerFootSteps::walkStepInterval)
        .field("sprintStepInterval", &PlayerFootSteps::sprintStepInterval)
        .field("audioSource", &PlayerFootSteps::audioSource)
        .field("footstepSounds", &PlayerFootSteps::footstepSounds)
        .state("fpc", &PlayerFootSteps::fpc)
        .state("stepTimer", &PlayerFootSteps::stepTimer);
}

void PlayerFootSteps::Start() {
    fpc = GetComponent<engine::FirstPersonController>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void PlayerFootSteps::Update() {
    // Without a controller beside it the player never counts as walking.
    const engine::FirstPersonController* controller = fpc.get();
    if (controller && controller->isGrounded() && controller->isWalking()) {
        stepTimer += world().time().deltaTime();
        if (stepTimer >= walkStepInterval) {
            PlayRandomFootstep();
            // Any overshoot is dropped: with an interval of 0.8 and frames of 0.3 seconds, a step
            // falls every 0.9 seconds.
            stepTimer = 0;
        }
        return;
    }
    stepTimer = 0;
}

void PlayerFootSteps::PlayRandomFootstep() {
    // With no clips there is no valid index to draw.
    if (footstepSounds.empty()) return;
    const int index = world().random().Range(0, int(footstepSounds.size()));
    if (engine::AudioSource* channel = audioSource.get()) channel->PlayOneShot(footstepSounds[size_t(index)]);
}

}  // namespace game
