/*
 * Turns sound ids into clips, plays them on channels that each have one role, and ties two sliders
 * to the stored settings. A request by id goes through Lookup, which builds the clip map from the
 * listed rows if needed, and then to a private overload that takes the clip and picks the channel.
 * When no suitable channel is idle the request is dropped, so a caller who wants a change must
 * stop the channel first. Sliders take their value from the store when initialized and write it
 * back through their handlers.
 */
#include "game/sound_light/audio_manager.h"

#include "engine/audio/audio.h"
#include <string>
#include <vector>

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "game/common/scene_check.h"
#include "game/common/settings_keys.h"

namespace game {

void SoundIDClipPair::Describe(engine::RecordBuilder<SoundIDClipPair>& r) {
    r.field("soundID", &SoundIDClipPair::soundID).field("audioClip", &SoundIDClipPair::audioClip);
}

void AudioManager::Describe(engine::TypeBuilder<AudioManager>& t) {
    using A = AudioManager;
    // The casts choose the SoundIds overloads, since the name of an overloaded member is ambiguous
    // by itself. PlayBackgroundMusic takes two arguments and is not among the operations.
    t.field("bgSource", &A::bgSource)
        .field("Clip_1", &A::Clip_1)
        .field("Clip_2", &A::Clip_2)
        .field("Clip_3Loop", &A::Clip_3Loop)
        .field("LightSource", &A::LightSource)
        .field("volumeSlider", &A::volumeSlider)
        .field("senstivitySlider", &A::senstivitySlider)
        .field("sounds", &A::sounds)
        .op("StopBackgroundMusic", &A::StopBackgroundMusic)
        .op("PlaySoundEffect", static_cast<void (A::*)(SoundIds)>(&A::PlaySoundEffect))
        .op("StopSoundEffect", &A::StopSoundEffect)
        .op("PlaySoundEffectOnLoop", static_cast<void (A::*)(SoundIds)>(&A::PlaySoundEffectOnLoop))
        .op("StopLoopSoundEffect", &A::StopLoopSoundEffect)
        .op("PlayLightSoundEffect", static_cast<void (A::*)(SoundIds)>(&A::PlayLightSoundEffect))
        .op("StopLightSoundEffect", &A::StopLightSoundEffect)
        .op("MuteAllMusic", &A::MuteAllMusic)
        .op("UnMuteAllMusic", &A::UnMuteAllMusic)
        .op("InitializeVolumeSlider", &A::InitializeVolumeSlider)
        .op("UpdateVolume", &A::UpdateVolume)
        .op("InitializeSenstivitySlider", &A::InitializeSenstivitySlider)
        .op("UpdateSenstivity", &A::UpdateSenstivity)
        .op("LowQuality", &A::LowQuality)
        .op("NormalQuality", &A::NormalQuality);
}

bool AudioManager::IsPlayedByTheGame(SoundIds id) { return id != SoundIds::None && id != SoundIds::Gameplay; }

void AudioManager::Awake() {
    singleton<AudioManager>::Awake();
    world().DontDestroyOnLoad(gameObject());
}

void AudioManager::Start() { InitializeClips(); }

// Built once, on start or at the first request that comes before it (a component of the same
// scene starting earlier); a member listed twice ends the building at that row (that row and the ones after
// it stay out), as the catalogue is then broken; the checker reports it beforehand.
void AudioManager::InitializeClips() {
    if (clipsBuilt) return;
    // Set before the loop, so a catalogue that breaks off is not built again and its error is
    // logged once.
    clipsBuilt = true;
    for (const auto& row : sounds) {
        // emplace keeps the first clip when the id is already present. With rows A, B, A, C the
        // map ends up holding A and B; C is left out although it appears once.
        if (!clips.emplace(row.soundID, row.audioClip).second) {
            const char* n = SoundIdName(row.soundID);
            world().log().Error(std::string("Audio catalogue lists ") + (n ? n : "a member") +
                                " twice; that row and the rows after it are left out");
            return;
        }
    }
}

// Building here lets a request arrive before Start has run. The returned pointer refers into
// clips, which stays unchanged after building, so it remains usable for the manager's lifetime.
const engine::ClipRef* AudioManager::Lookup(SoundIds id) {
    InitializeClips();
    auto it = clips.find(id);
    if (it != clips.end()) return &it->second;
    const char* n = SoundIdName(id);
    world().log().Error(std::string("Audio catalogue has no clip for SoundIds::") + (n ? n : std::to_string(int(id))));
    return nullptr;
}

void AudioManager::PlayBackgroundMusic(SoundIds soundID, bool looping) {
    if (const engine::ClipRef* c = Lookup(soundID)) PlayBackgroundMusic(*c, looping);
}

void AudioManager::PlayBackgroundMusic(const engine::ClipRef& bgClip, bool looping) {
    // A playing track is kept, even if another clip is asked for; StopBackgroundMusic has to come
    // first to switch.
    if (!bgSource || bgSource->isPlaying()) return;
    bgSource->clip = bgClip;
    bgSource->loop = looping;
    bgSource->Play();
}

void AudioManager::StopBackgroundMusic() {
    if (bgSource) bgSource->Stop();
}

void AudioManager::PlaySoundEffect(SoundIds sound) {
    // None means no sound, so it is left before Lookup would log a missing row as an error.
    if (sound == SoundIds::None) return;
    if (const engine::ClipRef* c = Lookup(sound)) PlaySoundEffect(*c);
}

// At most two effects at a time: the first free effect channel takes it, else it is dropped.
void AudioManager::PlaySoundEffect(const engine::ClipRef& audioClip) {
    if (Clip_1 && !Clip_1->isPlaying()) Clip_1->PlayOneShot(audioClip);
    else if (Clip_2 && !Clip_2->isPlaying()) Clip_2->PlayOneShot(audioClip);
}

void AudioManager::StopSoundEffect() {
    // Either channel playing is enough to stop both and set both volumes back to 1; with both idle
    // the volumes stay as they were.
    const bool playing = (Clip_1 && Clip_1->isPlaying()) || (Clip_2 && Clip_2->isPlaying());
    if (!playing) return;
    for (auto* ch : {Clip_1.get(), Clip_2.get()})
        if (ch) {
            ch->Stop();
            ch->volume = 1;
        }
}

void AudioManager::PlaySoundEffectOnLoop(SoundIds soundIds) {
    if (soundIds == SoundIds::None) return;
    if (const engine::ClipRef* c = Lookup(soundIds)) PlaySoundEffectOnLoop(*c);
}

void AudioManager::PlaySoundEffectOnLoop(const engine::ClipRef& audioClip) {
    if (!Clip_3Loop || Clip_3Loop->isPlaying()) return;
    // The loop flag is not touched, so whether the clip repeats depends on how the channel itself
    // is set.
    Clip_3Loop->clip = audioClip;
    Clip_3Loop->Play();
}

void AudioManager::StopLoopSoundEffect() {
    if (Clip_3Loop && Clip_3Loop->isPlaying()) Clip_3Loop->Stop();
}

void AudioManager::PlayLightSoundEffect(SoundIds soundIds) {
    if (soundIds == SoundIds::None) return;
    if (const engine::ClipRef* c = Lookup(soundIds)) PlayLightSoundEffect(*c);
}

void AudioManager::PlayLightSoundEffect(const engine::ClipRef& audioClip) {
    if (LightSource && !LightSource->isPlaying()) LightSource->PlayOneShot(audioClip);
}

void AudioManager::StopLightSoundEffect() {
    if (LightSource && LightSource->isPlaying()) LightSource->Stop();
}

void AudioManager::MuteAllMusic() {
    // LightSource is not in this list, so light sounds keep their own mute state.
    for (auto* ch : {bgSource.get(), Clip_1.get(), Clip_2.get(), Clip_3Loop.get()})
        if (ch) ch->mute = true;
}

void AudioManager::UnMuteAllMusic() {
    world().log().Info("UnMute");
    for (auto* ch : {bgSource.get(), Clip_1.get(), Clip_2.get(), Clip_3Loop.get()})
        if (ch) ch->mute = false;
}

void AudioManager::InitializeVolumeSlider(engine::Slider* slider) {
    if (!slider) return;
    slider->SetValue(world().settings().GetFloat(SettingsKeys::Volume, 1));
    volumeSlider = slider;
    if (bgSource) bgSource->volume = slider->value();
    AssignVolumeSliderEvents(slider);
}

// The handler reads the slider itself, not the value passed to it; once the manager is gone it
// does nothing.
void AudioManager::AssignVolumeSliderEvents(engine::Slider* slider) {
    // Clearing first keeps repeated initialization from stacking handlers, which would run
    // UpdateVolume several times for one movement.
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener(
        engine::Guarded(this, [s = engine::Ref<engine::Slider>(slider)](AudioManager& a, float) {
            if (s) a.UpdateVolume(s.get());
        }));
}

void AudioManager::UpdateVolume(engine::Slider* slider) {
    if (!slider) return;
    if (bgSource) bgSource->volume = slider->value();
    world().settings().SetFloat(SettingsKeys::Volume, slider->value());
    // Master volume is taken from the store, so SetFloat must run before it.
    world().get<engine::Audio>().SetMasterVolume(world().settings().GetFloat(SettingsKeys::Volume));
}

void AudioManager::InitializeSenstivitySlider(engine::Slider* slider) {
    if (!slider) return;
    senstivitySlider = slider;
    slider->SetValue(world().settings().GetFloat(SettingsKeys::Senstivity, 2));
    AssignSenstivitySliderEvents(slider);
}

void AudioManager::AssignSenstivitySliderEvents(engine::Slider* slider) {
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener(
        engine::Guarded(this, [s = engine::Ref<engine::Slider>(slider)](AudioManager& a, float) {
            if (s) a.UpdateSenstivity(s.get());
        }));
}

void AudioManager::UpdateSenstivity(engine::Slider* slider) {
    if (!slider) return;
    // The slider passed in may differ from the registered one, which is therefore brought to the
    // same value.
    if (senstivitySlider) senstivitySlider->SetValue(slider->value());
    world().settings().SetFloat(SettingsKeys::Senstivity, slider->value());
    if (senstivitySlider) senstivitySlider->SetValue(world().settings().GetFloat(SettingsKeys::Senstivity));
}

void AudioManager::LowQuality() { world().application().SetQualityLevel(0); }
void AudioManager::NormalQuality() { world().application().SetQualityLevel(1); }

void registerAudioCatalogueCheck(engine::TypeRegistry& types) {
    // Works on the listed rows, not on the built map, so it does not need the catalogue to have
    // been built.
    AddSceneCheck<AudioManager>(types, [](const AudioManager& am, const std::string& where,
                                          std::vector<std::string>& errors) {
        bool seen[kSoundIdCount] = {};
        const auto& rows = am.catalogueRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const int v = int(rows[i].soundID);
            // The id is used as an index into seen, so values outside the known range are skipped.
            if (v < 0 || v >= kSoundIdCount) continue;
            // Each repeat is reported: an id in rows 0, 2 and 5 gives errors for rows 2 and 5.
            if (seen[v])
                errors.push_back(where + ": AudioManager.sounds lists " + SoundIdName(rows[i].soundID) + " twice (row " +
                                 std::to_string(i) + "); that row and the rows after it are left out of the catalogue");
            seen[v] = true;
        }
        // A row after a duplicate still counts as seen here, although the built catalogue leaves
        // it out.
        for (int v = 0; v < kSoundIdCount; ++v)
            if (!seen[v] && AudioManager::IsPlayedByTheGame(SoundIds(v)))
                errors.push_back(where + ": AudioManager.sounds has no row for " + SoundIdName(SoundIds(v)) +
                                 ", which the game plays");
    });
}

}  // namespace game
