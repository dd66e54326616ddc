#pragma once
// The one place through which the game plays its catalogued sounds: the catalogue, five
// channels with fixed roles, mute, the volume and sensitivity sliders, the quality presets.
// It survives scene loads.
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "game/common/singleton.h"
#include "game/common/sound_ids.h"

namespace engine { template <class T> class RecordBuilder; template <class T> class TypeBuilder; }

namespace game {

struct SoundIDClipPair {
    SoundIds soundID = SoundIds::None;
    engine::ClipRef audioClip;
    static void Describe(engine::RecordBuilder<SoundIDClipPair>& r);
};

class AudioManager : public singleton<AudioManager> {
public:
    engine::Ref<engine::AudioSource> bgSource;
    engine::Ref<engine::AudioSource> Clip_1;
    engine::Ref<engine::AudioSource> Clip_2;
    engine::Ref<engine::AudioSource> Clip_3Loop;
    engine::Ref<engine::AudioSource> LightSource;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Slider> senstivitySlider;

    void PlayBackgroundMusic(SoundIds soundID, bool looping);
    void StopBackgroundMusic();
    void PlaySoundEffect(SoundIds sound);
    void StopSoundEffect();
    void PlaySoundEffectOnLoop(SoundIds soundIds);
    void StopLoopSoundEffect();
    void PlayLightSoundEffect(SoundIds soundIds);
    void StopLightSoundEffect();
    void MuteAllMusic();
    void UnMuteAllMusic();
    void InitializeVolumeSlider(engine::Slider* slider);
    void UpdateVolume(engine::Slider* slider);
    void InitializeSenstivitySlider(engine::Slider* slider);
    void UpdateSenstivity(engine::Slider* slider);
    void LowQuality();
    void NormalQuality();

    // Creation step: the singleton rule, then kept alive across scene loads.
    void Awake() override;
    void Start() override;
    static void Describe(engine::TypeBuilder<AudioManager>& t);

    // The members the game plays (all but None and Gameplay): each needs a catalogue row.
    static bool IsPlayedByTheGame(SoundIds id);
    size_t catalogueSize() const { return clips.size(); }
    const std::vector<SoundIDClipPair>& catalogueRows() const { return sounds; }

private:
    void InitializeClips();
    // The clip of a member; null (with an error naming it) when the catalogue has no row.
    const engine::ClipRef* Lookup(SoundIds id);
    void PlayBackgroundMusic(const engine::ClipRef& bgClip, bool looping);
    void PlaySoundEffect(const engine::ClipRef& audioClip);
    void PlaySoundEffectOnLoop(const engine::ClipRef& audioClip);
    void PlayLightSoundEffect(const engine::ClipRef& audioClip);
    void AssignVolumeSliderEvents(engine::Slider* slider);
    void AssignSenstivitySliderEvents(engine::Slider* slider);

    std::vector<SoundIDClipPair> sounds;
    std::unordered_map<SoundIds, engine::ClipRef> clips;
    bool clipsBuilt = false;
};

// Scene-data faults of audio catalogues: a member the game plays without a row, a member
// listed twice.
void registerAudioCatalogueCheck(engine::TypeRegistry& types);

}  // namespace game
