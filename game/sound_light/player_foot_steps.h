#pragma once
// Footsteps on the player: while the controller reports walking on the ground, a random
// footstep clip plays every walkStepInterval seconds of frame time on a channel of its own
// (the audio manager's mute does not reach it). Stopping or leaving the ground clears the
// timer, so every new walk waits a full interval before its first step.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/character/first_person_controller.h"
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PlayerFootSteps : public engine::Behaviour {
public:
    float walkStepInterval = 0.8f;
    // Kept beside the walking interval; the step timer never uses it, sprinting included.
    float sprintStepInterval = 0.4f;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::ClipRef> footstepSounds;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<PlayerFootSteps>& t);

private:
    void PlayRandomFootstep();

    engine::Ref<engine::FirstPersonController> fpc;
    float stepTimer = 0;
};

}  // namespace game
