/*
 * Plays a channel's sounds as voices: at most one for its own clip, plus the one-shots. StartVoice
 * starts a voice on the backend and has the Audio service track the source, which then calls
 * Advance every frame. The elapsed time counted there, not the backend, decides when a voice ends.
 * playing_ is a stored summary of voices_, so code that adds, removes or pauses voices has to end
 * in Refresh.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace engine {

// isPlaying is bound to the member itself, not to a method, so it is only as current as the last
// Refresh.
void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .state("isPlaying", &AudioSource::playing_)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    world().log().Warning(std::string("AudioSource on ") + gameObject().path() + " cannot " + what +
                          ": the source is disabled or its object inactive");
    return false;
}

// The clip is resolved before any voice is touched, so an unknown name leaves what is playing
// alone.
void AudioSource::Play() {
    if (!CanPlay("play")) return;
    auto c = clip.Resolve(world());
    if (!c) return;
    for (size_t i = 0; i < voices_.size();) {
        if (!voices_[i].oneShot) {
            StopVoice(voices_[i]);
            voices_.erase(voices_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // Resumes one-shots that were paused with the old clip. Its Refresh also counts when the new
    // clip has no length, as StartVoice then returns before its own.
    UnPause();
    StartVoice(std::move(c), false, 1);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    auto c = oneShot.Resolve(world());
    if (!c) return;
    // A negative or not-a-number scale becomes 0: the one-shot is silent but still lasts its full
    // length. Scales above 1 are kept, and MixVolume caps the result.
    StartVoice(std::move(c), true, std::isfinite(volumeScale) && volumeScale > 0 ? volumeScale : 0);
}

void AudioSource::StartVoice(std::shared_ptr<const AudioClip> c, bool oneShot, float scale) {
    Audio& audio = world().get<Audio>();
    Log& log = world().log();
    const bool looping = !oneShot && loop;
    if (log.IsTracing("sound")) log.Trace("sound", c->name + " on " + gameObject().path() + (looping ? " (loop)" : ""));
    // A clip without length is over as soon as it starts.
    if (!(c->length > 0)) return;
    Voice v;
    v.clip = std::move(c);
    v.oneShot = oneShot;
    v.scale = scale;
    // Recorded before the start so that SyncVolumes sends only later changes.
    v.sentVolume = MixVolume(v);
    v.backendId = audio.backend().Start(v.clip, looping, v.sentVolume, pitch);
    voices_.push_back(std::move(v));
    audio.Track(*this);
    Refresh();
}

// Leaves the voice in voices_ for the caller to remove. The id is zeroed even without an Audio
// service, so a second stop does nothing.
void AudioSource::StopVoice(Voice& v) {
    if (v.backendId == 0) return;
    if (Audio* audio = world().find<Audio>()) audio->backend().Stop(v.backendId);
    v.backendId = 0;
}

void AudioSource::Stop() {
    for (auto& v : voices_) StopVoice(v);
    voices_.clear();
    Refresh();
}

void AudioSource::Pause() {
    Audio* audio = world().find<Audio>();
    for (auto& v : voices_) {
        if (v.paused) continue;
        v.paused = true;
        if (audio && v.backendId) audio->backend().SetPaused(v.backendId, true);
    }
    Refresh();
}

void AudioSource::UnPause() {
    Audio* audio = world().find<Audio>();
    for (auto& v : voices_) {
        if (!v.paused) continue;
        v.paused = false;
        if (audio && v.backendId) audio->backend().SetPaused(v.backendId, false);
    }
    Refresh();
}

// One paused voice is enough. A one-shot started after Pause sounds while the others wait, and
// then isPlaying is true as well.
bool AudioSource::isPaused() const {
    for (const auto& v : voices_)
        if (v.paused) return true;
    return false;
}

// Elapsed time is counted in clip seconds, so at pitch 2 this reads 2 after one real second of a
// longer clip.
float AudioSource::time() const {
    for (const auto& v : voices_)
        if (!v.oneShot) return float(v.elapsed);
    return 0;
}

float AudioSource::MixVolume(const Voice& v) const {
    if (mute) return 0;
    const float own = std::isfinite(volume) ? std::fmin(std::fmax(volume, 0.0f), 1.0f) : 0.0f;
    const Audio* audio = world().find<Audio>();
    const float master = audio ? audio->masterVolume() : 1.0f;
    // The cap comes after all factors: volume 0.5, scale 3 and master 0.5 give 0.75, while master
    // 1 would give 1.5 and is cut to 1.
    return std::fmin(own * v.scale * master, 1.0f);
}

void AudioSource::Advance(double dt) {
    // The sign of pitch is ignored, so -2 runs as fast as 2. At 0 a voice stays where it is and
    // does not end.
    const double rate = std::isfinite(pitch) ? std::fabs(double(pitch)) : 1.0;
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (!v.paused) v.elapsed += dt * rate;
        const double length = v.clip->length;
        if (!v.oneShot && loop) {
            // Carries the overshoot into the next round: 2.2 s into a 2 s clip becomes 0.2. The
            // length is above 0 here because StartVoice turns other clips away; fmod by 0 would
            // give not-a-number.
            v.elapsed = std::fmod(v.elapsed, length);
        } else if (v.elapsed + 1e-6 >= length) {
            // The small slack in the test covers rounding: ten steps of 0.1 add up to just under
            // 1, and a 1 s clip would otherwise last a frame longer.
            StopVoice(v);
            voices_.erase(voices_.begin() + std::ptrdiff_t(i));
            // The next voice has moved into slot i, so i must not advance.
            continue;
        }
        ++i;
    }
    // volume and mute are plain fields that can change without a call, so this is where such
    // changes reach the backend.
    SyncVolumes();
    Refresh();
}

void AudioSource::SyncVolumes() {
    Audio* audio = world().find<Audio>();
    if (!audio) return;
    for (auto& v : voices_) {
        const float want = MixVolume(v);
        if (want == v.sentVolume) continue;
        v.sentVolume = want;
        if (v.backendId) audio->backend().SetVolume(v.backendId, want);
    }
}

void AudioSource::Refresh() {
    playing_ = false;
    for (const auto& v : voices_) playing_ = playing_ || !v.paused;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// The voices are cleared, not paused, so enabling the channel again resumes nothing; only
// playOnAwake starts the clip afresh.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

std::vector<std::string> AudioSource::soundingClips() const {
    std::vector<std::string> names;
    for (const Voice& v : voices_)
        if (!v.paused && v.clip) names.push_back(v.clip->name);
    return names;
}

}  // namespace engine
