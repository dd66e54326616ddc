#pragma once
// Sound clips: a name and a length in seconds, either read from a sound file's header (WAV or
// OGG) or generated from a recipe (a tone, a noise burst, or a layered synth patch, see
// synth.h), and `ClipRef`, the handle by which components and scene data name a clip.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_registry.h"

namespace engine {

class World;
namespace synth { struct Patch; }

// How a generated clip sounds.
struct ClipRecipe {
    enum class Wave { Tone, Noise };
    Wave wave = Wave::Tone;
    float frequency = 440;  // Hz, tones only
    float gain = 0.5f;      // peak level, 0 to 1
};

struct AudioClip {
    std::string name;
    double length = 0;           // seconds
    std::filesystem::path file;  // the sound file; empty for generated clips
    int sampleRate = 0;          // of the file (0 for generated clips)
    int channels = 0;
    std::optional<ClipRecipe> recipe;  // set for generated clips
    std::shared_ptr<const synth::Patch> patch;  // a synth recipe (then `recipe` is set too)

    bool generated() const { return recipe.has_value(); }
    // A synth clip made to loop: its end joins its start.
    bool loops() const;
};

// What a sound file's header tells.
struct ClipFileInfo {
    enum class Format { Wav, OggVorbis, OggOpus };
    Format format = Format::Wav;
    double length = 0;
    int sampleRate = 0;
    int channels = 0;
};

struct AudioClips {
    // A generated clip of `seconds` (negative or not-a-number lengths become 0).
    static std::shared_ptr<AudioClip> Generate(std::string name, double seconds, ClipRecipe recipe = {});
    // A generated clip playing a synth patch.
    static std::shared_ptr<AudioClip> Generate(std::string name, double seconds, std::shared_ptr<const synth::Patch> patch);
    // A clip of the file's length; null with `error` set when the file cannot be read or is not
    // a WAV or OGG file with a sound length.
    static std::shared_ptr<AudioClip> FromFile(std::string name, const std::filesystem::path& file, std::string& error);
    static bool ReadFileInfo(const std::filesystem::path& file, ClipFileInfo& out, std::string& error);
    // The generated clip's samples, mono, 16-bit, at `sampleRate` (empty for file clips).
    // Deterministic: the same clip gives the same samples.
    static std::vector<std::int16_t> Synthesize(const AudioClip& clip, int sampleRate);
    // A WAV file image (16-bit PCM, mono) of the samples.
    static std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);
    // Clip names are looked up as files under the sounds folder, so they are relative names
    // made of plain parts ("Step", "steps/wood"): no "..", no absolute paths, no backslashes,
    // colons or control characters. Returns the reason a name is refused, or empty.
    static std::string CheckName(std::string_view name);
};

// A clip as a component field: by name in scene data (resolved through the world's Audio
// service when used), or the clip itself when set from code.
class ClipRef {
public:
    ClipRef() = default;
    ClipRef(std::string name) : name_(std::move(name)) {}
    ClipRef(const char* name) : name_(name ? name : "") {}
    ClipRef(std::shared_ptr<const AudioClip> clip);
    ClipRef(std::shared_ptr<AudioClip> clip) : ClipRef(std::shared_ptr<const AudioClip>(std::move(clip))) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty() && !clip_; }
    explicit operator bool() const { return !empty(); }
    // The clip given from code, else the named clip loaded through the Audio service; null when
    // empty or unknown (an unknown name is reported once in the log).
    std::shared_ptr<const AudioClip> Resolve(World& world) const;

    // Equal when they name the same clip the same way (a name, or the same clip object).
    friend bool operator==(const ClipRef& a, const ClipRef& b) { return a.name_ == b.name_ && a.clip_ == b.clip_; }

private:
    std::string name_;
    std::shared_ptr<const AudioClip> clip_;
};

// Scene data names a clip by text; null for none.
template <>
struct FieldCodec<ClipRef> {
    static void read(const json& j, ClipRef& v, ReadContext& ctx);
    static json write(const ClipRef& v, const TypeRegistry&);
    static void copy(const ClipRef& s, ClipRef& d, const RefRemap&) { d = s; }
};

}  // namespace engine
