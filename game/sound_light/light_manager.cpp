/*
 * Drives the renderer's ambient intensity and colour, and switches the listed light objects on and
 * off by index. The ambient level is remembered in intensityMultiplier, which HandleLights and
 * AdjustIntensity write and Setlight(true) reads back. A blink runs as a routine that checks the
 * shared BlinkOff flag each time it wakes, so control reaches it through that flag and not through
 * a handle. Sounds go through the audio manager when one exists.
 */
#include "game/sound_light/light_manager.h"

#include <functional>

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/render.h"
#include "game/sound_light/audio_manager.h"

namespace game {

// A member pointer carries no default arguments, so the count-only form of ActiveLights needs its
// own lambda under the same name.
void LightManager::Describe(engine::TypeBuilder<LightManager>& t) {
    using L = LightManager;
    // Several arguments are wired as "args": [...]; ActiveLights also takes the count alone.
    t.field("Lights", &L::Lights)
        .field("BlinkOff", &L::BlinkOff)
        .field("intensityMultiplier", &L::intensityMultiplier)
        .field("ambientColorBlack", &L::ambientColorBlack)
        .field("ambientColorWhite", &L::ambientColorWhite)
        .op("HandleLights", &L::HandleLights)
        .op("Setlight", &L::Setlight)
        .op("CanBlink", &L::CanBlink)
        .op("AdjustIntensity", &L::AdjustIntensity)
        .op("ActiveLights", &L::ActiveLights)
        .op("ActiveLights", std::function<void(L&, int)>([](L& l, int range) { l.ActiveLights(range); }))
        .op("LightBlinking", &L::LightBlinking)
        .op("SetAmbientColor", &L::SetAmbientColor)
        .op("PlayLightSound", &L::PlayLightSound)
        .op("StopAudio", &L::StopAudio);
}

namespace {
// Depth first: an object's own component wins over those below it, and the first child's whole
// subtree is searched before the second child.
const LightManager* FindIn(const engine::GameObject& go) {
    if (const LightManager* m = go.GetComponent<LightManager>()) return m;
    for (const auto& c : go.children())
        if (const LightManager* m = FindIn(*c)) return m;
    return nullptr;
}
}  // namespace

const LightManager* LightManager::InScene(const engine::Scene& scene) {
    for (const auto& root : scene.roots())
        if (const LightManager* m = FindIn(*root)) return m;
    return nullptr;
}

void LightManager::SetAmbient(float intensity, const engine::Color& color) {
    engine::Render& render = world().get<engine::Render>();
    render.SetAmbientIntensity(intensity);
    render.SetAmbientColor(color);
}

void LightManager::HandleLights(bool state) {
    for (const auto& light : Lights)
        if (light) light->SetActive(state);
    intensityMultiplier = state ? kLitAmbient : 0;
    SetAmbient(intensityMultiplier, state ? ambientColorWhite : ambientColorBlack);
}

// The clamped value is stored back, since the public, scene-wired field can hold anything: 12
// becomes 8 here.
void LightManager::Setlight(bool State) {
    if (State) {
        intensityMultiplier = std::clamp(intensityMultiplier, 0.0f, kMaxIntensity);
        SetAmbient(intensityMultiplier, ambientColorWhite);
    } else {
        intensityMultiplier = 0;
        SetAmbient(0, ambientColorBlack);
    }
}

// With five lights, a range of 2 and indices {4, 7}, lights 0, 1 and 4 go on and 7 is warned
// about. A negative range switches none by count, and empty entries are skipped silently.
void LightManager::ActiveLights(int range, const std::vector<int>& specificIndices) {
    const int count = int(Lights.size());
    for (int i = 0; i < std::min(range, count); ++i)
        if (Lights[size_t(i)]) Lights[size_t(i)]->SetActive(true);
    for (int index : specificIndices) {
        if (index >= 0 && index < count) {
            if (Lights[size_t(index)]) Lights[size_t(index)]->SetActive(true);
        } else {
            world().log().Warning("Index " + std::to_string(index) + " is out of bounds.");
        }
    }
    world().log().Info("Activated first " + std::to_string(range) + " lights and specific indices if provided.");
}

void LightManager::LightBlinking(int lightIndex, float blinkInterval, float duration) {
    // Must be set before the routine starts: an earlier blink that ran out leaves the flag false,
    // and the new one would end at its first check.
    BlinkOff = true;
    if (lightIndex < 0 || lightIndex >= int(Lights.size())) {
        world().log().Error("Invalid light index.");
        return;
    }
    StartRoutine(BlinkLight(Lights[size_t(lightIndex)], blinkInterval, duration));
}

// Game time throughout, so a paused game freezes the blink where it is.
engine::Routine LightManager::BlinkLight(engine::Ref<engine::GameObject> light, float blinkInterval, float duration) {
    if (light) light->SetActive(true);
    const double end = world().time().time() + double(duration);
    for (;;) {
        // Time is checked only on waking, so a blink can outlast its duration: with interval 0.5
        // and duration 1.2 it ends at about 1.5. Clearing the flag here also ends the other
        // running blinks.
        if (world().time().time() >= end) {
            BlinkOff = false;
            if (light) light->SetActive(true);
            co_return;
        }
        if (!BlinkOff) {
            if (light) light->SetActive(true);
            Setlight(true);
            StopAudio();
            co_return;
        }
        // Toggles from the object's present state, so a switch made elsewhere during the wait
        // shifts the rhythm. The first toggle turns the light off, as it was switched on above.
        if (light) light->SetActive(!light->activeSelf());
        PlayLightSound(SoundIds::LightBlink);
        co_await engine::Wait::Seconds(blinkInterval);
    }
}

void LightManager::CanBlink(bool state) { BlinkOff = state; }

// The colour stays as last set; only the level changes, and a later Setlight(true) reuses it.
void LightManager::AdjustIntensity(float newIntensity) {
    intensityMultiplier = std::clamp(newIntensity, 0.0f, kMaxIntensity);
    world().get<engine::Render>().SetAmbientIntensity(intensityMultiplier);
}

// Leaves the two stored colours alone, so the next HandleLights or Setlight call replaces this
// one.
void LightManager::SetAmbientColor(engine::Color newColor) { world().get<engine::Render>().SetAmbientColor(newColor); }

// Without an audio manager the request is dropped, and a blink carries on silently.
void LightManager::PlayLightSound(SoundIds Id) {
    if (AudioManager* a = AudioManager::Existing(world())) a->PlayLightSoundEffect(Id);
}

void LightManager::StopAudio() {
    if (AudioManager* a = AudioManager::Existing(world())) a->StopLightSoundEffect();
}

}  // namespace game
