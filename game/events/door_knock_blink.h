#pragma once
// The washroom scare: entering shuts and locks the washroom door, sets the room's light
// blinking, and after a silence has someone knock on the door; then the warning line, the
// antagonist's arrival armed, the door released, her room's door swung open, every light out
// with the room's switch glowing as usable, the player slowed to a walk and, last, a whisper.
// Waits run on real time (2 + 5 + 4 + 0.8 s), so a paused game does not hold the sequence.
// It fires once: entering disables its own box collider.
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/common/sound_ids.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class LightSwitch;

class DoorKnockBlink : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> DoorObject;     // carries a WashroomDoor and the "KnockDoor" tween
    engine::Ref<engine::GameObject> VessaRoomDoor;  // carries a VessaRoomsDoor
    engine::Ref<LightSwitch> Lightswitch;

    void PlayAudio(SoundIds Id);
    // True starts Id on the loop channel, false stops that channel (not an event-list operation:
    // it takes two arguments).
    void playAudioLoop(bool state, SoundIds Id);

    void OnTriggerEnter(engine::Collider& other) override;

    int lightNum() const { return LightNum; }

    static void Describe(engine::TypeBuilder<DoorKnockBlink>& t);

    static constexpr const char* kWarning = "You Have To Run When You See Something";
    // The sequence's real-time waits: shut, silence, knocking, then the whisper.
    static constexpr double kShutSeconds = 2;
    static constexpr double kSilenceSeconds = 5;
    static constexpr double kKnockSeconds = 4;
    static constexpr double kWhisperSeconds = 0.8;
    static constexpr float kWalkSpeed = 3;

private:
    engine::Routine StartShaking();

    engine::Ref<engine::GameObject> VessaActiveTrigger;
    int LightNum = 0;
    float BlinkSpeed = 0;
    float Duration = 0;
};

}  // namespace game
