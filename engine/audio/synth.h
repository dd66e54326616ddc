#pragma once
// Sound synthesis from a small description: the catalogue's "synth" recipes. A recipe is a
// list of layers mixed together, an optional echo on the mix, and the peak level the result
// is normalised to. Everything is deterministic: the same recipe, length, rate and seed give
// the same samples.
//
//   { "name": "DoorClose", "generate": "synth", "seconds": 0.8, "peak": -3, "loop": false,
//     "echo": { "delay": 0.09, "feedback": 0.3, "mix": 0.25, "damp": 2500 },
//     "layers": [
//       { "source": "sine", "freq": 110, "to": 45, "glide": 0.12, "gain": 1,
//         "env": { "attack": 0.002, "decay": 0.15, "sustain": 0, "release": 0.05 },
//         "filter": { "type": "lowpass", "freq": 900, "to": 200, "q": 0.7 },
//         "repeat": { "count": 2, "every": 0.2, "gainStep": 0.5 } } ] }
//
// A layer (every key optional unless said):
//   source    "sine" | "square" | "saw" | "triangle" | "noise" (white) | "crackle" (sparse
//             random clicks, `density` a second); oscillators need `freq` (Hz)
//   freq, to, glide   pitch, and an exponential glide to `to` over `glide` s (default: the note)
//   chord     voices at these ratios of the pitch ([1, 1.5]: a fifth)
//   duty      square's high part (0 to 1); vibrato {rate Hz, depth semitones}
//   start, length     where the layer starts in the clip and how long each note lasts (s;
//             default: to the clip's end)
//   gain      the layer's level in the mix; drive: soft saturation (0: none)
//   env       attack (s, linear), decay (s, exponential time constant towards sustain),
//             sustain (0 to 1), release (s, linear fade at the note's end)
//   tremolo   {rate Hz, depth 0 to 1}: the level dips by up to depth, rate times a second
//   filter    one {type lowpass|highpass|bandpass, freq, to, q} or a list, in series
//   formants  a list of band-passes {freq, to, q, gain} summed in parallel (voices, whispers)
//   at, gains, pitches   onsets of notes (s after start), their levels and pitch offsets
//             (semitones; they move the filters and formants too)
//   repeat    {count, every, gainStep, jitter s, gainJitter 0 to 1, pitchJitter semitones}:
//             the notes (or the `at` pattern) again every `every` s
// The recipe: "layers", "echo" {delay s, feedback, mix, damp Hz: a low-pass in the feedback},
// "peak" (dBFS the mix is normalised to, default -3), "loop". The mix loses any offset; a
// clip that does not loop starts and ends at rest (short fades). In a looping clip, sound
// past the end wraps to its start, and a layer whose notes last the whole clip plays on
// without attack or release, its pitches, vibrato and tremolo rates rounded to whole cycles
// of the loop, so the ends join.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"

namespace engine::synth {

enum class Source { Sine, Square, Saw, Triangle, Noise, Crackle };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct Filter {
    FilterType type = FilterType::Lowpass;
    float freq = 1000;  // Hz at the note's start
    float to = 0;       // Hz at its end (0: stays)
    float q = 0.7071f;
    float gain = 1;  // formants only: the band's level
};

struct Envelope {
    float attack = 0.002f;   // s
    float decay = 0;         // s, time constant; 0: none
    float sustain = 1;       // 0 to 1
    float release = 0.005f;  // s
};

struct Hit {
    float at = 0;     // s after the layer's start
    float gain = 1;
    float pitch = 0;  // semitones
};

struct Repeat {
    int count = 1;
    float every = 0;  // s
    float gainStep = 1, jitter = 0, gainJitter = 0, pitchJitter = 0;
};

struct Layer {
    Source source = Source::Sine;
    float freq = 0, to = 0, glide = 0;
    std::vector<float> chord{1.0f};
    float duty = 0.5f;
    float density = 300;
    float vibratoRate = 0, vibratoDepth = 0;
    float tremoloRate = 0, tremoloDepth = 0;
    float gain = 1, drive = 0;
    float start = 0, length = 0;
    Envelope env;
    std::vector<Filter> filters;
    std::vector<Filter> formants;
    std::vector<Hit> at{Hit{}};  // the note pattern; one note at the start by default
    Repeat repeat;
};

struct Echo {
    float delay = 0;  // s; 0: no echo
    float feedback = 0.35f, mix = 0.3f;
    float damp = 0;  // Hz, low-pass in the feedback; 0: none
};

struct Patch {
    std::vector<Layer> layers;
    Echo echo;
    float peakDb = -3;
    bool loop = false;
};

// The recipe in a catalogue entry (its keys other than "name", "generate", "seconds" and
// "comment"). Null, with errors in `ctx` naming the clip and the key, when it is broken.
std::shared_ptr<const Patch> Read(const json& entry, const std::string& clip, double seconds, ReadContext& ctx);

// `seconds` of sound, mixed and normalised to the patch's peak, values in -1..1.
std::vector<float> Render(const Patch& patch, double seconds, int sampleRate, std::uint32_t seed);

// 16-bit samples of `Render`'s output.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace engine::synth
