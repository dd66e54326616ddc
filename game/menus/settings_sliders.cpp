/*
 * Prepares the volume and sensitivity sliders, then carries their later movements into the
 * settings store and the sound objects. The two Check functions run first and install a handler
 * supplied by the caller; the two Controller functions do the work of a moved slider. The store
 * holds the lasting value, while the audio manager is looked up afresh on every call and may be
 * absent.
 */
#include "game/menus/settings_sliders.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/common/settings_keys.h"
#include "game/sound_light/audio_manager.h"

namespace game::settings_sliders {

void CheckSound(engine::World& world, engine::Slider* slider, std::function<void(float)> handler) {
    if (!slider) return;
    auto& store = world.settings();
    if (store.HasKey(SettingsKeys::Volume)) slider->SetValue(store.GetFloat(SettingsKeys::Volume));
    if (AudioManager* a = AudioManager::Existing(world)) {
        // Without a stored volume this sets the slider to 1; only without a manager does the
        // slider keep its scene value.
        a->InitializeVolumeSlider(slider);
        // Stopping comes first because PlayBackgroundMusic returns at once while the background
        // channel is playing.
        a->StopBackgroundMusic();
        a->PlayBackgroundMusic(SoundIds::BgSound, true);
        if (a->bgSource) a->bgSource->volume = slider->value();
    }
    store.SetFloat(SettingsKeys::Volume, slider->value());
    // InitializeVolumeSlider has just added the manager's own handler; clearing the list here
    // leaves the caller's handler alone in its place.
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener(std::move(handler));
}

void CheckSenstivity(engine::World& world, engine::Slider* slider, std::function<void(float)> handler) {
    if (!slider) return;
    auto& store = world.settings();
    if (!store.HasKey(SettingsKeys::Senstivity)) store.SetFloat(SettingsKeys::Senstivity, 2);
    slider->SetValue(store.GetFloat(SettingsKeys::Senstivity));
    if (AudioManager* a = AudioManager::Existing(world)) {
        a->InitializeSenstivitySlider(slider);
        if (a->senstivitySlider) a->senstivitySlider->SetValue(slider->value());
    }
    store.SetFloat(SettingsKeys::Senstivity, slider->value());
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener(std::move(handler));
}

// Without an audio manager only the store is written.
void AudioController(engine::World& world, engine::Slider* slider) {
    if (!slider) return;
    AudioManager* a = AudioManager::Existing(world);
    if (a && a->bgSource) a->bgSource->volume = slider->value();
    world.settings().SetFloat(SettingsKeys::Volume, slider->value());
    world.get<engine::Audio>().SetMasterVolume(world.settings().GetFloat(SettingsKeys::Volume));
    if (a && a->Clip_1) a->Clip_1->volume = slider->value();
}

void SenstivityController(engine::World& world, engine::Slider* slider) {
    if (!slider) return;
    world.settings().SetFloat(SettingsKeys::Senstivity, slider->value());
    AudioManager* a = AudioManager::Existing(world);
    // Read back from the store, so the write above has to come first.
    if (a && a->senstivitySlider) a->senstivitySlider->SetValue(world.settings().GetFloat(SettingsKeys::Senstivity));
}

void OpenAddress(engine::World& world, const char* key, const std::string& fallback) {
    const std::string address = world.settings().GetString(key, fallback);
    if (!address.empty()) world.application().OpenURL(address);
}

void PlayClick(engine::World& world) {
    if (AudioManager* a = AudioManager::Existing(world)) a->PlaySoundEffect(SoundIds::ButtonClick);
}

}  // namespace game::settings_sliders
