#pragma once
// The audio backend that is heard: SDL2_mixer, one mixer channel per sound. Only the desktop
// app links it (library dh_audio_sdl) and selects it with Audio::SetBackend. File clips are
// decoded by the mixer (WAV, OGG); generated clips are synthesized once and kept.
// Pitch is not applied to what is heard (the bookkeeping still plays pitched sounds at their
// rate and stops them when it says they are over).
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the audio device (SDL_AUDIODRIVER chooses the driver: "dummy" in tests). Null, with
    // `error` set, when it cannot be opened; only one can be open at a time.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error, int frequency = 44100, int mixChannels = 16);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) override;
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;

    // Mixer channels sounding now, and whether one voice is.
    int playingChannelCount() const;
    bool IsVoicePlaying(VoiceId voice) const;

private:
    struct Impl;
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    int ChannelOf(VoiceId voice) const;
    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
