#pragma once
// Where sounds are heard. The Audio service keeps the bookkeeping (what plays, for how long)
// itself, so every backend reports the same playing states; a backend only makes the sound.
// When the bookkeeping ends a sound (its length has passed, or Stop), the backend is told to
// stop it, so nothing is heard past what the channels report.
#include <cstdint>
#include <memory>

namespace engine {

class Log;
struct AudioClip;

class AudioBackend {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts a sound at `volume` (0 to 1, master volume and mute already applied); 0 when it
    // cannot be heard (the channel still plays it in the bookkeeping).
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) = 0;
    // Makes ready what Start will need for `clip` (its samples), so a first play does not wait
    // for them. Optional; Start prepares whatever was not.
    virtual void Prepare(const std::shared_ptr<const AudioClip>&) {}
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Once a frame, after the channels advanced.
    virtual void Update() {}

    // Where a backend reports trouble (a clip file it cannot decode, ...). Set by the Audio service.
    void SetLog(Log* log) { log_ = log; }

protected:
    Log* log() const { return log_; }

private:
    Log* log_ = nullptr;
};

// Heard nowhere: the default, for tests, the headless runner and machines without sound.
class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>&, bool, float, float) override { return ++last_; }
    void Stop(VoiceId) override {}
    void SetPaused(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}

private:
    VoiceId last_ = 0;
};

}  // namespace engine
