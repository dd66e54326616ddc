/*
 * Makes clips and turns generated ones into sound. A clip gets its length from a recipe's seconds
 * or from a file's header; Synthesize later renders a generated clip to 16-bit samples, through
 * its patch if it has one, else as a plain tone or noise burst, and EncodeWav wraps such samples
 * as a WAV image. A ClipRef carries a name, a clip object or both: scene data passes through
 * CheckName on reading, and Resolve asks the Audio service when no object is held.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClips::Generate(std::string name, double seconds, ClipRecipe recipe) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    // Infinite lengths become 0 too, so the sample count worked out from the length stays finite.
    c->length = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    c->recipe = recipe;
    return c;
}

std::shared_ptr<AudioClip> AudioClips::Generate(std::string name, double seconds, std::shared_ptr<const synth::Patch> patch) {
    // The shorter call fills in a default recipe. Synthesize returns nothing for a clip without
    // one, so a patch alone would stay silent.
    auto c = Generate(std::move(name), seconds);
    c->patch = std::move(patch);
    return c;
}

bool AudioClip::loops() const { return patch && patch->loop; }

std::shared_ptr<AudioClip> AudioClips::FromFile(std::string name, const std::filesystem::path& file,
                                                std::string& error) {
    ClipFileInfo info;
    if (!ReadFileInfo(file, info, error)) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = info.length;
    c->file = file;
    c->sampleRate = info.sampleRate;
    c->channels = info.channels;
    return c;
}

std::vector<std::int16_t> AudioClips::Synthesize(const AudioClip& clip, int sampleRate) {
    std::vector<std::int16_t> out;
    if (!clip.recipe || sampleRate <= 0) return out;
    // The noise state starts from the clip's name: noise clips of different names differ, while
    // the same name repeats its samples.
    std::uint32_t state = 0x9E3779B9u;
    for (char ch : clip.name) state = (state ^ std::uint8_t(ch)) * 16777619u;
    // A patch takes over entirely; the recipe's wave, frequency and gain are not used.
    if (clip.patch) return synth::ToPcm16(synth::Render(*clip.patch, clip.length, sampleRate, state));
    const ClipRecipe& r = *clip.recipe;
    const size_t n = size_t(std::llround(clip.length * sampleRate));
    out.resize(n);
    const float gain = r.gain < 0 ? 0 : r.gain > 1 ? 1 : r.gain;
    // Short fades at both ends keep the burst from clicking.
    const size_t fade = std::min(n / 2, size_t(sampleRate / 200));
    // At 44100 Hz a 0.08 s clip has 3528 samples with fades of 220 (5 ms); the level is 0 at
    // sample 0, one half at 110, and 0 again at the last.
    for (size_t i = 0; i < n; ++i) {
        float s;
        if (r.wave == ClipRecipe::Wave::Tone) {
            s = std::sin(2.0f * 3.14159265f * r.frequency * float(double(i) / sampleRate));
        } else {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly, giving values from -1 up to just under 1.
            s = float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
            // Noise bursts fall off over their length, like a hit or a rustle.
            s *= 1.0f - float(i) / float(n);
        }
        float env = 1;
        if (fade > 0) {
            if (i < fade) env = float(i) / float(fade);
            else if (n - 1 - i < fade) env = float(n - 1 - i) / float(fade);
        }
        out[i] = std::int16_t(std::lround(s * env * gain * 32767.0f));
    }
    return out;
}

// Bytes are pushed low first, whatever the host's order. The RIFF size leaves out its own first 8
// bytes: 100 samples make 200 data bytes, a size field of 236 and a 244-byte image.
std::vector<std::uint8_t> AudioClips::EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i])); };
    const std::uint32_t data = std::uint32_t(samples.size() * 2);
    tag("RIFF"); u32(36 + data); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(std::uint32_t(sampleRate)); u32(std::uint32_t(sampleRate) * 2); u16(2); u16(16);
    tag("data"); u32(data);
    for (std::int16_t s : samples) u16(std::uint16_t(s));
    return b;
}

std::string AudioClips::CheckName(std::string_view name) {
    if (name.empty()) return "a clip name is a non-empty text";
    if (name.front() == '/') return "clip name \"" + std::string(name) + "\" must be relative";
    for (char c : name)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return "clip name \"" + std::string(name) + "\" holds a character names may not use";
    size_t start = 0;
    // The bound includes the end, so "steps/" yields an empty last part and is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return "clip name \"" + std::string(name) + "\" must stay inside the sounds folder";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

ClipRef::ClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (clip_) name_ = clip_->name;
}

std::shared_ptr<const AudioClip> ClipRef::Resolve(World& world) const {
    // A held clip wins over the registry. A named one is looked up again on each call, so a clip
    // registered later under that name is picked up.
    if (clip_) return clip_;
    if (name_.empty()) return nullptr;
    return world.get<Audio>().LoadClip(name_);
}

void FieldCodec<ClipRef>::read(const json& j, ClipRef& v, ReadContext& ctx) {
    // Null clears the field; a refused value leaves it as it was.
    if (j.is_null()) { v = ClipRef(); return; }
    if (!j.is_string()) { ctx.Error("expected a clip name (text) or null, found " + codec::Describe(j)); return; }
    std::string name = j.get<std::string>();
    if (std::string why = AudioClips::CheckName(name); !why.empty()) { ctx.Error(why); return; }
    v = ClipRef(std::move(name));
}

json FieldCodec<ClipRef>::write(const ClipRef& v, const TypeRegistry&) {
    if (v.empty()) return nullptr;
    return v.name();
}

}  // namespace engine
