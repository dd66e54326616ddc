/*
 * Plays audio clips through SDL_mixer, giving each started sound a mixer channel and a voice id.
 * Open starts SDL audio, then the mixer, then its channels, and the destructor takes them down
 * again. Start fetches the clip's cached chunk through Chunk, plays it on a free channel and
 * writes the new id into channelVoice; Stop, SetPaused, SetVolume and IsVoicePlaying find the
 * channel again through ChannelOf. Once a channel has been given to another sound, the old id is
 * no longer found and calls that would change that voice do nothing.
 */
#include "engine/platform/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {
bool gOpen = false;  // SDL_mixer drives one device per process
constexpr int kMaxChannels = 256;
}  // namespace

struct SdlAudioBackend::Impl {
    int frequency = 0;
    // Chunks by clip; the clip is held so its address cannot be reused while cached.
    struct Cached {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Cached> chunks;
    std::vector<VoiceId> channelVoice;  // the voice last started on each mixer channel
    // Start increments before use, so the first voice is 1 and 0 stays free to mean "no voice".
    VoiceId next = 0;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, int frequency, int mixChannels) {
    if (gOpen) { error = "an SDL audio device is already open"; return nullptr; }
    // The "disk" driver would otherwise write an ever-growing ./sdlaudio.raw.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver && SDL_strcmp(driver, "disk") == 0 && !SDL_getenv("SDL_DISKAUDIOFILE")) {
#ifdef _WIN32
        SDL_setenv("SDL_DISKAUDIOFILE", "NUL", 0);
#else
        SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
#endif
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio cannot start: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("the audio device cannot be opened: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    int fmtChannels = 0;
    Uint16 format = 0;
    // Asks for the rate the device really runs at, which may differ from the requested one; Chunk
    // synthesizes generated clips at this rate.
    Mix_QuerySpec(&impl->frequency, &format, &fmtChannels);
    const int n = mixChannels < 1 ? 1 : mixChannels > kMaxChannels ? kMaxChannels : mixChannels;
    // Sized by what the mixer says it allocated, so index i is mixer channel i.
    impl->channelVoice.assign(size_t(Mix_AllocateChannels(n)), 0);
    gOpen = true;
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels are silenced before their chunks are freed, and the chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [k, c] : impl_->chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    impl_->chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

void SdlAudioBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (clip) Chunk(clip);
}

// The clip's chunk, made (and cached) on first need; null when it cannot be played.
Mix_Chunk* SdlAudioBackend::Chunk(const std::shared_ptr<const AudioClip>& clip) {
    auto it = impl_->chunks.find(clip.get());
    if (it == impl_->chunks.end()) {
        Mix_Chunk* chunk = nullptr;
        if (clip->generated()) {
            const int rate = impl_->frequency > 0 ? impl_->frequency : 44100;
            const auto wav = AudioClips::EncodeWav(AudioClips::Synthesize(*clip, rate), rate);
            // The mixer decodes into a buffer of its own, so `wav` may go away after this line;
            // the 1 makes it close the stream as well.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        } else {
            chunk = Mix_LoadWAV(clip->file.string().c_str());
        }
        if (!chunk && log()) log()->Warning("Audio clip \"" + clip->name + "\" cannot be played: " + Mix_GetError());
        // A failed load is cached too, with a null chunk, so a broken clip is tried and warned
        // about once rather than at each Start.
        it = impl_->chunks.emplace(clip.get(), Impl::Cached{clip, chunk}).first;
    }
    return it->second.chunk;
}

AudioBackend::VoiceId SdlAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                                             float) {
    if (!clip) return 0;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: add channels (up to a bound) and try again.
        const int have = int(impl_->channelVoice.size());
        if (have >= kMaxChannels) return 0;
        // Doubles the channels, for example 16 to 32, stopping at kMaxChannels; new entries hold
        // 0, no voice.
        impl_->channelVoice.resize(size_t(Mix_AllocateChannels(std::min(have * 2, kMaxChannels))), 0);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) return 0;
    }
    if (size_t(ch) >= impl_->channelVoice.size()) impl_->channelVoice.resize(size_t(ch) + 1, 0);
    const VoiceId id = ++impl_->next;
    impl_->channelVoice[size_t(ch)] = id;
    // A channel keeps its volume from one sound to the next, so it is set at each start: 0.5
    // becomes 64 of 128.
    Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
    return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < impl_->channelVoice.size(); ++i)
        if (impl_->channelVoice[i] == voice) return int(i);
    return -1;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    impl_->channelVoice[size_t(ch)] = 0;
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
}

int SdlAudioBackend::playingChannelCount() const { return Mix_Playing(-1); }

bool SdlAudioBackend::IsVoicePlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    // A finished voice keeps its entry until its channel is reused, so the mixer must be asked
    // too. A paused channel still counts as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace engine
