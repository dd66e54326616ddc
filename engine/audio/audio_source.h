#pragma once
// An audio channel on an object: its own clip (Play, loop) plus any number of one-shots
// layered on it (PlayOneShot), which leave `clip` as it is. Channels play on real time, so they
// go on while the game is paused (time scale 0). Stop ends the clip and every one-shot; a
// channel whose object becomes inactive, or that is disabled, stops.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    ClipRef clip;
    bool loop = false;
    float volume = 1;  // 0 to 1 (clamped when mixed)
    bool mute = false;
    bool playOnAwake = false;  // plays `clip` each time the channel becomes enabled and active
    float pitch = 1;           // playback rate: 2 plays twice as fast and ends in half the time

    // Starts `clip` from its beginning (restarting it if it plays) and resumes a paused channel.
    void Play();
    // Plays `oneShot` once on this channel at volume × volumeScale, over whatever plays.
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // True until the last sound on the channel ends: the clip (never, while looping) and every
    // one-shot. False while paused.
    bool isPlaying() const { return playing_; }
    bool isPaused() const;
    // Position in the channel's clip, seconds (0 when the clip is not playing).
    float time() const;
    // Sounds in progress (the clip and one-shots), paused ones included.
    size_t voiceCount() const { return voices_.size(); }
    // Names of the clips sounding now (not paused), the channel's clip first.
    std::vector<std::string> soundingClips() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    friend class Audio;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double elapsed = 0;  // seconds of the clip played
        float scale = 1;     // one-shot volume scale
        bool oneShot = false;
        bool paused = false;
        std::uint64_t backendId = 0;
        float sentVolume = -1;
    };

    bool CanPlay(const char* what);
    void StartVoice(std::shared_ptr<const AudioClip> c, bool oneShot, float scale);
    void StopVoice(Voice& v);
    float MixVolume(const Voice& v) const;
    // Advances every voice by `realSeconds`, ending those whose clips are over.
    void Advance(double realSeconds);
    void SyncVolumes();
    void Refresh();

    std::vector<Voice> voices_;
    bool playing_ = false;
};

}  // namespace engine
