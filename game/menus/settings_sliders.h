#pragma once
// The set-up and handlers the main menu and the in-game settings share for the volume and
// look-sensitivity sliders: values kept in the settings store, channels set through the audio
// manager when there is one.
#include <functional>

#include "engine/ui/slider.h"

namespace engine { class World; }

namespace game::settings_sliders {

// The volume slider: the stored "Volume" (or its scene value), the background music restarted
// and looping at the slider's volume, the value stored; `handler` then becomes the slider's only
// code-registered value-changed handler.
void CheckSound(engine::World& world, engine::Slider* slider, std::function<void(float)> handler);
// The sensitivity slider: "Senstivity" stored as 2 when missing, the slider set to the stored
// value and registered with the audio manager, the value stored; then `handler` as above.
void CheckSenstivity(engine::World& world, engine::Slider* slider, std::function<void(float)> handler);
// A moved volume slider: background channel, stored "Volume", master volume, first effect
// channel (the second effect channel keeps its volume).
void AudioController(engine::World& world, engine::Slider* slider);
// A moved sensitivity slider: stored "Senstivity", the audio manager's sensitivity slider.
void SenstivityController(engine::World& world, engine::Slider* slider);
// Opens the address stored under `key` (else `fallback`); empty means there is none to open.
void OpenAddress(engine::World& world, const char* key, const std::string& fallback);
// The click sound, when there is an audio manager.
void PlayClick(engine::World& world);

}  // namespace game::settings_sliders
