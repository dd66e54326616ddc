/*
 * Reads a synth recipe from JSON into a Patch and renders a Patch to mono samples. Read walks the
 * entry with a Reader, which gathers errors instead of stopping at the first, and gives a patch
 * only when there were none. Render goes through layers, repetitions and hits, has RenderNote
 * build each note (source, filters, formants, level), and adds the notes to one mix, which then
 * gets echo, offset removal, edge fades and a set peak level. Randomness comes from the seed
 * alone, so a render can be repeated exactly. Loops wrap notes and effects round the end.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/core/field_codec.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// ---------------------------------------------------------------- reading

std::string Text(double d) {
    char buf[32];
    // The %g form keeps limits short in messages: 0.1 and 20000, with no trailing zeros.
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Reads one recipe, recording errors that name the clip, the key and the reason.
class Reader {
public:
    // Both arguments are held by reference and must outlive the reader.
    Reader(ReadContext& ctx, const std::string& clip) : ctx_(ctx), clip_(clip) {}
    bool ok() const { return ok_; }

    // ok_ never returns to true. Callers read on after a failure, so one pass can report several
    // mistakes, and Read drops the patch at the end.
    void Fail(const std::string& why) {
        ctx_.Error("clip \"" + clip_ + "\": " + why);
        ok_ = false;
    }

    // False (with an error per key) when `o` is not an object or holds a key not in `known`.
    bool Keys(const json& o, std::initializer_list<const char*> known, const std::string& what) {
        if (!o.is_object()) {
            Fail(what + " is an object {...}, found " + codec::Describe(o));
            return false;
        }
        bool good = true;
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (found) continue;
            std::string list;
            // "comment" is accepted in recipes but left out of the list of known keys shown to the
            // user.
            for (const char* k : known)
                if (std::string(k) != "comment") list += (list.empty() ? "" : ", ") + std::string(k);
            ReadContext::Scope s(ctx_, it.key());
            Fail("unknown key \"" + it.key() + "\" in " + what + " (known: " + list + ")");
            good = false;
        }
        return good;
    }

    // A number in [lo, hi] at o[key], left as it is when absent.
    void Number(const json& o, const char* key, float& out, double lo, double hi, const char* unit = "") {
        if (!o.contains(key)) return;
        ReadContext::Scope s(ctx_, key);
        const json& v = o[key];
        if (!v.is_number()) { Fail("\"" + std::string(key) + "\" is a number, found " + codec::Describe(v)); return; }
        const double d = v.get<double>();
        // Testing for "not inside" rather than "outside" refuses a NaN as well. On failure `out`
        // keeps its earlier value.
        if (!(d >= lo && d <= hi)) {
            Fail("\"" + std::string(key) + "\" is " + Text(lo) + " to " + Text(hi) + unit + ", found " + Text(d));
            return;
        }
        out = float(d);
    }

    // A list of numbers in [lo, hi].
    void Numbers(const json& o, const char* key, std::vector<float>& out, double lo, double hi, const char* unit = "") {
        if (!o.contains(key)) return;
        ReadContext::Scope s(ctx_, key);
        const json& v = o[key];
        // An empty list is an error, so a list that was read has at least one value; RenderNote
        // divides by the chord's size.
        if (!v.is_array() || v.empty()) { Fail("\"" + std::string(key) + "\" is a list of numbers, found " + codec::Describe(v)); return; }
        // A list in the recipe replaces the default rather than adding to it. A bad value further
        // on leaves it partly filled, which does not matter as Read then returns null.
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext::Scope at(ctx_, i);
            if (!v[i].is_number()) {
                Fail("\"" + std::string(key) + "\" holds numbers, found " + codec::Describe(v[i]));
                return;
            }
            const double d = v[i].get<double>();
            if (!(d >= lo && d <= hi)) {
                Fail("\"" + std::string(key) + "\" holds numbers " + Text(lo) + " to " + Text(hi) + unit + ", found " + Text(d));
                return;
            }
            out.push_back(float(d));
        }
    }

    // True means `out` can be used: a name matched, or an optional key was absent. A value that is
    // not text ends in the same error as an unknown name.
    template <class E>
    bool Choice(const json& o, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names, bool required) {
        if (!o.contains(key)) {
            if (required) Fail("needs \"" + std::string(key) + "\" (" + Names(names) + ")");
            return !required;
        }
        ReadContext::Scope s(ctx_, key);
        const json& v = o[key];
        for (const auto& [n, e] : names)
            if (v.is_string() && v.get<std::string>() == n) {
                out = e;
                return true;
            }
        Fail("\"" + std::string(key) + "\" is " + Names(names) + ", found " + codec::Describe(v));
        return false;
    }

    // Callers keep the result in a local, so that it lasts until the errors it should cover have
    // been reported.
    ReadContext::Scope At(const char* key) { return ReadContext::Scope(ctx_, key); }
    ReadContext::Scope At(size_t i) { return ReadContext::Scope(ctx_, i); }

private:
    template <class E>
    static std::string Names(std::initializer_list<std::pair<const char*, E>> names) {
        std::string s;
        size_t i = 0;
        for (const auto& n : names) {
            // Three names come out as "lowpass", "highpass" or "bandpass": the last is joined with
            // "or", those between with commas.
            s += (i == 0 ? "\"" : i + 1 == names.size() ? " or \"" : ", \"") + std::string(n.first) + "\"";
            ++i;
        }
        return s;
    }

    ReadContext& ctx_;
    const std::string& clip_;
    bool ok_ = true;
};

constexpr double kMaxHz = 20000;

void ReadFilter(Reader& r, const json& f, Filter& out, bool formant) {
    const std::string what = formant ? "a formant" : "a filter";
    if (formant) {
        // Formant defaults go in before the keys are read, so that "q" can still override the
        // narrow band.
        out.type = FilterType::Bandpass;
        out.q = 8;
        // Leaving here keeps the reads below from treating something that is not an object as one.
        if (!r.Keys(f, {"freq", "to", "q", "gain", "comment"}, what)) return;
    } else {
        if (!r.Keys(f, {"type", "freq", "to", "q", "comment"}, what)) return;
        r.Choice(f, "type", out.type,
                 {{"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}}, true);
    }
    if (!f.contains("freq")) r.Fail(what + " needs \"freq\" (Hz)");
    r.Number(f, "freq", out.freq, 10, kMaxHz, " Hz");
    // A written target is at least 10 Hz. GlidingFilter::Start glides only towards a target above
    // 0.
    r.Number(f, "to", out.to, 10, kMaxHz, " Hz");
    // The lower limit matters: Biquad::Set divides by q.
    r.Number(f, "q", out.q, 0.1, 50);
    if (formant) r.Number(f, "gain", out.gain, 0, 10);
}

void ReadLayer(Reader& r, const json& l, Layer& out, double seconds) {
    if (!r.Keys(l, {"source", "freq", "to", "glide", "chord", "duty", "density", "vibrato", "tremolo", "gain", "drive",
                    "start", "length", "env", "filter", "formants", "at", "gains", "pitches", "repeat", "comment"},
                "a layer"))
        return;
    // The result is not checked. A bad source leaves the default in place, and the checks below
    // run against that, so further errors may follow the first.
    r.Choice(l, "source", out.source,
             {{"sine", Source::Sine}, {"square", Source::Square}, {"saw", Source::Saw}, {"triangle", Source::Triangle},
              {"noise", Source::Noise}, {"crackle", Source::Crackle}},
             true);
    const bool osc = out.source != Source::Noise && out.source != Source::Crackle;
    if (osc && !l.contains("freq")) r.Fail("an oscillator layer needs \"freq\" (Hz)");
    if (!osc)
        for (const char* k : {"freq", "to", "glide", "chord", "duty", "vibrato"})
            if (l.contains(k)) {
                auto s = r.At(k);
                r.Fail("\"" + std::string(k) + "\" is for oscillator layers; noise has no pitch");
            }
    // At least 1 Hz, because the pitch glide divides the target by this frequency.
    r.Number(l, "freq", out.freq, 1, kMaxHz, " Hz");
    r.Number(l, "to", out.to, 1, kMaxHz, " Hz");
    r.Number(l, "glide", out.glide, 0, 600, " s");
    // Chord entries are factors on the layer's frequency: with 440 Hz, 1.5 adds a voice at 660 Hz.
    r.Numbers(l, "chord", out.chord, 0.01, 64);
    r.Number(l, "duty", out.duty, 0.01, 0.99);
    if (out.source == Source::Crackle) r.Number(l, "density", out.density, 0.1, 20000, " a second");
    else if (l.contains("density")) {
        auto s = r.At("density");
        r.Fail("\"density\" is for crackle layers");
    }
    r.Number(l, "gain", out.gain, 0, 100);
    r.Number(l, "drive", out.drive, 0, 50);
    r.Number(l, "start", out.start, 0, 3600, " s");
    // Render takes the clip's end minus the start as the note's length when none is given, so the
    // start must come before the end.
    if (out.start >= seconds) {
        auto s = r.At("start");
        r.Fail("the layer starts at or after the clip's end (" + Text(seconds) + " s)");
    }
    r.Number(l, "length", out.length, 0.0005, 3600, " s");
    // A wobble is {"rate", "depth"}: the vibrato's depth in semitones, the tremolo's a fraction.
    auto wobble = [&](const char* key, const std::string& what, float& rate, double maxRate, float& depth,
                      double maxDepth, const char* depthUnit) {
        if (!l.contains(key)) return;
        auto s = r.At(key);
        const json& v = l[key];
        if (r.Keys(v, {"rate", "depth", "comment"}, what)) {
            r.Number(v, "rate", rate, 0, maxRate, " Hz");
            r.Number(v, "depth", depth, 0, maxDepth, depthUnit);
        }
    };
    wobble("vibrato", "a vibrato", out.vibratoRate, 200, out.vibratoDepth, 12, " semitones");
    wobble("tremolo", "a tremolo", out.tremoloRate, 500, out.tremoloDepth, 1, "");
    if (l.contains("env")) {
        auto s = r.At("env");
        const json& e = l["env"];
        if (r.Keys(e, {"attack", "decay", "sustain", "release", "comment"}, "an envelope")) {
            r.Number(e, "attack", out.env.attack, 0, 600, " s");
            r.Number(e, "decay", out.env.decay, 0, 600, " s");
            r.Number(e, "sustain", out.env.sustain, 0, 1);
            r.Number(e, "release", out.env.release, 0, 600, " s");
        }
    }
    if (l.contains("filter")) {
        auto s = r.At("filter");
        const json& f = l["filter"];
        // A single filter and a list of filters are both accepted; a list keeps its order, which
        // is the order the sound passes through them.
        if (f.is_array()) {
            for (size_t i = 0; i < f.size(); ++i) {
                auto at = r.At(i);
                out.filters.emplace_back();
                ReadFilter(r, f[i], out.filters.back(), false);
            }
        } else {
            out.filters.emplace_back();
            ReadFilter(r, f, out.filters.back(), false);
        }
    }
    if (l.contains("formants")) {
        auto s = r.At("formants");
        const json& f = l["formants"];
        if (!f.is_array() || f.empty()) r.Fail("\"formants\" is a list of {freq, q, gain}, found " + codec::Describe(f));
        else
            for (size_t i = 0; i < f.size(); ++i) {
                auto at = r.At(i);
                out.formants.emplace_back();
                ReadFilter(r, f[i], out.formants.back(), true);
            }
    }
    std::vector<float> at, gains, pitches;
    r.Numbers(l, "at", at, 0, 3600, " s");
    r.Numbers(l, "gains", gains, 0, 100);
    r.Numbers(l, "pitches", pitches, -48, 48, " semitones");
    if (!at.empty()) {
        // The recipe's onsets replace the notes already in `out.at`. This has to come before the
        // gains and pitches, which are matched to that list by position.
        out.at.assign(at.size(), Hit{});
        for (size_t i = 0; i < at.size(); ++i) out.at[i].at = at[i];
    }
    auto perNote = [&](const char* key, const std::vector<float>& values, float Hit::*field) {
        if (values.empty()) return;
        // With three onsets and two gains the recipe is refused rather than the third note
        // guessed.
        if (values.size() != out.at.size()) {
            auto s = r.At(key);
            r.Fail("\"" + std::string(key) + "\" has " + std::to_string(values.size()) + " values for " +
                   std::to_string(out.at.size()) + " notes (\"at\")");
            return;
        }
        for (size_t i = 0; i < values.size(); ++i) out.at[i].*field = values[i];
    };
    perNote("gains", gains, &Hit::gain);
    perNote("pitches", pitches, &Hit::pitch);
    if (l.contains("repeat")) {
        auto s = r.At("repeat");
        const json& p = l["repeat"];
        if (r.Keys(p, {"count", "every", "gainStep", "jitter", "gainJitter", "pitchJitter", "comment"}, "a repeat")) {
            float count = 1;
            if (!p.contains("count") || !p.contains("every")) r.Fail("a repeat needs \"count\" and \"every\"");
            r.Number(p, "count", count, 1, 10000);
            // The count is read as a float since Number writes floats; 2.5 is refused here, and
            // whole numbers up to 10000 are exact in a float.
            if (count != std::floor(count)) {
                auto c = r.At("count");
                r.Fail("\"count\" is a whole number");
            }
            out.repeat.count = int(count);
            r.Number(p, "every", out.repeat.every, 0.001, 3600, " s");
            // The factor compounds over the repetitions: 0.5 gives levels 1, 0.5, 0.25.
            r.Number(p, "gainStep", out.repeat.gainStep, 0, 4);
            r.Number(p, "jitter", out.repeat.jitter, 0, 10, " s");
            r.Number(p, "gainJitter", out.repeat.gainJitter, 0, 1);
            r.Number(p, "pitchJitter", out.repeat.pitchJitter, 0, 24, " semitones");
        }
    }
}

// ---------------------------------------------------------------- rendering

std::uint32_t Hash(std::uint32_t x) {
    // Each step can be undone, so two different inputs never give the same output.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// With `a` fixed, different values of `b` give different results; layers of one patch and notes of
// one layer thus get distinct seeds.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) { return Hash(a ^ (b * 0x9E3779B9u + 0x7F4A7C15u)); }
// Uniform in [0, 1) from a counter: the noise at any sample without state.
float Unit(std::uint32_t seed, std::uint32_t i) { return float(Hash(i * 0x9E3779B9u + seed) >> 8) * (1.0f / 16777216.0f); }

// A jitter source for note timing and levels.
struct Rng {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(Hash(state) >> 8) * (1.0f / 16777216.0f);
    }
    // From -1 up to just under 1.
    float Signed() { return Next() * 2 - 1; }
};

// Second-order filter (the usual audio-cookbook forms), transposed direct form II.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    void Set(FilterType type, double freq, double q, int sampleRate) {
        // The cutoff stays below half the sample rate, where these formulas stop working: at 8000
        // Hz it is held to 3600 Hz.
        freq = std::clamp(freq, 10.0, 0.45 * sampleRate);
        const double w = kTwoPi * freq / sampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        switch (type) {
            case FilterType::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = b0; break;
            case FilterType::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = b0; break;
            case FilterType::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        // Dividing by a0 here saves a division per sample in Run.
        b0 /= a0; b1 /= a0; b2 /= a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        // The order matters: z1 needs the old z2, so z2 is updated last. Set leaves both alone,
        // which lets the coefficients change in mid-note without a break in the signal.
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// A filter with its cutoff gliding exponentially over the note; coefficients follow every
// few samples.
struct GlidingFilter {
    Filter shape;
    Biquad bq;
    double ratio = 1;  // cutoff multiplier per update
    double freq = 0;
    void Start(const Filter& f, double pitch, size_t length, int sampleRate) {
        shape = f;
        // The cutoff moves with the note's pitch, so a note an octave up keeps its colour.
        freq = f.freq * pitch;
        const double to = f.to > 0 ? f.to * pitch : freq;
        // A glide from 400 to 1600 Hz over 3200 samples has 100 steps, each multiplying by
        // 4^(1/100), about 1.014. Notes of 32 samples or fewer do not glide.
        ratio = length > kStep ? std::pow(to / freq, double(kStep) / double(length)) : 1;
        bq.Set(f.type, freq, f.q, sampleRate);
    }
    void Step(int sampleRate) {
        if (ratio == 1) return;
        // Set clamps its own copy, so `freq` keeps to the glide's path even beyond the limit.
        freq *= ratio;
        bq.Set(shape.type, freq, shape.q, sampleRate);
    }
    static constexpr size_t kStep = 32;
};

// sin(2 pi p) to about 1e-8, cheaper than std::sin: p folded to a quarter turn, then a series.
double SinTurns(double p) {
    p -= std::floor(p);
    double q = p - 0.5;  // sin(2 pi p) = -sin(2 pi q)
    // Both folds use the sine's symmetry about its peaks to bring q within a quarter turn, where
    // the short series is accurate. For p = 0.6, q is 0.1 and the result is -sin(0.2 pi), about
    // -0.588.
    if (q > 0.25) q = 0.5 - q;
    else if (q < -0.25) q = -0.5 - q;
    const double x = kTwoPi * q, x2 = x * x;
    return -x * (1 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
}

double PolyBlep(double t, double dt) {
    // Smooths a jump at the phase's wrap to reduce aliasing. `t` is the phase in [0, 1) and `dt`
    // its step per sample. The correction runs from -1 at the wrap to 0 one sample later, and from
    // 0 up to 1 over the sample before it; elsewhere it is 0. A saw at phase 0 thus gives -1 + 1 =
    // 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// The shape is a template argument, so it is chosen at compile time and not again for each sample.
// `ph` must be in [0, 1).
template <Source S>
double Wave(double ph, double dt, double duty) {
    if constexpr (S == Source::Sine) return SinTurns(ph);
    if constexpr (S == Source::Saw) return 2 * ph - 1 - PolyBlep(ph, dt);
    if constexpr (S == Source::Square) {
        // p2 is the phase counted from the falling edge, so the same correction fits there: with
        // duty 0.25 and phase 0.3 it is 0.05. The rising edge at 0 is corrected with `ph` itself.
        double p2 = ph + 1 - duty;
        if (p2 >= 1) p2 -= 1;
        return (ph < duty ? 1 : -1) + PolyBlep(ph, dt) - PolyBlep(p2, dt);
    }
    if constexpr (S == Source::Triangle) {
        // The shift starts the triangle at 0 and rising, with its peak at phase 0.25, like the
        // sine. It has no jumps, hence no correction.
        double p = ph + 0.75;
        if (p >= 1) p -= 1;
        return 4 * std::abs(p - 0.5) - 1;
    }
    return 0;
}

// One oscillator voice added into `buf`: `hz` times each sample's rate (cycles a sample per Hz).
template <Source S>
void Voice(std::vector<double>& buf, const std::vector<double>& rate, double hz, double phase, double duty, double scale) {
    for (size_t i = 0; i < buf.size(); ++i) {
        // Half a cycle per sample is the highest pitch that can be represented; the cap also means
        // one subtraction is enough to bring the phase back below 1.
        const double dt = std::min(0.5, hz * rate[i]);
        buf[i] += scale * Wave<S>(phase, dt, duty);
        phase += dt;
        if (phase >= 1) phase -= 1;
    }
}

// The sine and cosine of a steadily turning angle, by rotation (renormalised now and then).
struct Phasor {
    double c = 1, s = 0, dc = 1, ds = 0;
    int count = 0;
    explicit Phasor(double turnsPerSample) : dc(std::cos(kTwoPi * turnsPerSample)), ds(std::sin(kTwoPi * turnsPerSample)) {}
    void Next() {
        // The new cosine waits in a temporary because the sine still needs the old one.
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
        if (++count == 4096) {
            count = 0;
            // Rounding slowly changes the length of the (c, s) pair; scaling it back to 1 stops
            // the wobble's depth from drifting.
            const double k = 1 / std::sqrt(c * c + s * s);
            c *= k;
            s *= k;
        }
    }
};

// Runs `f` over `buf` (a whole loop's filter first runs over the loop's last second, so its
// state at the start is the one its end leaves).
void RunFilter(GlidingFilter& f, const Filter& def, double pitch, bool whole, int sampleRate, std::vector<double>& buf,
               std::vector<double>* sumInto = nullptr) {
    const size_t n = buf.size();
    f.Start(def, pitch, n, sampleRate);
    if (whole) {
        // A loop shorter than a second is run through in full.
        const size_t warm = std::min(n, size_t(sampleRate));
        for (size_t i = n - warm; i < n; ++i) f.bq.Run(buf[i]);
    }
    for (size_t i = 0; i < n; ++i) {
        // Start has already set the coefficients for sample 0, so the first update comes at sample
        // 32.
        if (i % GlidingFilter::kStep == 0 && i > 0) f.Step(sampleRate);
        const double y = f.bq.Run(buf[i]);
        // When summing, `buf` stays untouched, so the next formant hears the same input. The
        // filter's gain counts only here, not for filters in series.
        if (sumInto) (*sumInto)[i] += def.gain * y;
        else buf[i] = y;
    }
}

// One note of a layer: `n` samples written to `out`. `whole`: the note is the whole loop
// (no attack or release; rates in whole cycles of `loopSeconds`; filters warmed on its end).
void RenderNote(const Layer& L, const Hit& hit, int sampleRate, size_t n, bool whole, double loopSeconds,
                std::uint32_t seed, std::vector<double>& buf, std::vector<double>& bands, std::vector<double>& rate,
                std::vector<float>& out) {
    // Cleared because the oscillator voices add into it and crackle writes only some samples.
    // Render passes the same buffers for note after note to spare allocations.
    buf.assign(n, 0.0);
    out.resize(n);
    const double sr = sampleRate;
    const double pitch = std::exp2(hit.pitch / 12.0);
    // In a 2.5 s loop, 1.1 Hz would make 2.75 cycles; it becomes 3 cycles, or 1.2 Hz, so the end
    // meets the start. A rate of 0 stays 0, and others make at least one cycle.
    auto snap = [&](double hz) { return whole && hz > 0 ? std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds : hz; };

    // The source.
    if (L.source == Source::Noise) {
        for (size_t i = 0; i < n; ++i) buf[i] = Unit(seed, std::uint32_t(i)) * 2 - 1;
    } else if (L.source == Source::Crackle) {
        // The density as a chance per sample: 441 a second at 44100 Hz is 0.01. The level is drawn
        // with a changed seed, since the first draw is known to be small and would put nearly
        // every crackle close to -1.
        const double chance = L.density / sr;
        for (size_t i = 0; i < n; ++i)
            if (Unit(seed, std::uint32_t(i)) < chance) buf[i] = Unit(seed ^ 0x5bd1e995u, std::uint32_t(i)) * 2 - 1;
    } else {
        // Each sample's rate: the pitch glide (a per-sample factor over `glideN` samples) and
        // the vibrato, linear in frequency so the mean pitch stays.
        const size_t glideN = L.glide > 0 ? size_t(std::llround(L.glide * sr)) : n;
        // The per-sample factor is the glideN-th root of the whole change, so 220 to 880 Hz over
        // 1000 samples multiplies by 4^(1/1000) a sample. After glideN samples the pitch holds.
        const double glideStep = L.to > 0 && glideN > 0 ? std::pow(double(L.to) / L.freq, 1.0 / double(glideN)) : 1;
        // A depth of one semitone is 2^(1/12) - 1, so the rate swings about 5.9% either way.
        const double vibRate = snap(L.vibratoRate), vibDepth = std::exp2(L.vibratoDepth / 12.0) - 1;
        rate.resize(n);
        // Starting at 1 / sr makes `rate` cycles per sample for 1 Hz; the voices of a chord share
        // it and multiply in their own frequency.
        double glide = 1 / sr;
        Phasor vib(vibRate / sr);
        for (size_t i = 0; i < n; ++i) {
            rate[i] = vibRate > 0 ? glide * (1 + vibDepth * vib.s) : glide;
            vib.Next();
            if (i < glideN) glide *= glideStep;
        }
        // Sharing the level among the voices keeps a larger chord from being louder at its peaks.
        const double voiceScale = 1.0 / double(L.chord.size());
        for (size_t v = 0; v < L.chord.size(); ++v) {
            // Snapped per voice, after the chord factor, so that each one closes on whole cycles
            // in a loop.
            const double hz = snap(L.freq * pitch * L.chord[v]);
            // Chord voices start spread in phase (the first at 0), so they do not all peak at once.
            const double phase = v == 0 ? 0 : Unit(seed, 0xC0FFEEu + std::uint32_t(v));
            switch (L.source) {
                case Source::Sine: Voice<Source::Sine>(buf, rate, hz, phase, L.duty, voiceScale); break;
                case Source::Saw: Voice<Source::Saw>(buf, rate, hz, phase, L.duty, voiceScale); break;
                case Source::Square: Voice<Source::Square>(buf, rate, hz, phase, L.duty, voiceScale); break;
                case Source::Triangle: Voice<Source::Triangle>(buf, rate, hz, phase, L.duty, voiceScale); break;
                default: break;
            }
        }
    }

    // Filters in series, then the formants in parallel.
    GlidingFilter f;
    for (const Filter& def : L.filters) RunFilter(f, def, pitch, whole, sampleRate, buf);
    if (!L.formants.empty()) {
        // The formants' sum replaces the signal; none of the unfiltered sound is kept beside it.
        bands.assign(n, 0.0);
        for (const Filter& def : L.formants) RunFilter(f, def, pitch, whole, sampleRate, buf, &bands);
        buf.swap(bands);
    }

    // Level: envelope, tremolo, drive, gain.
    const double attackN = whole ? 0 : L.env.attack * sr, releaseN = whole ? 0 : L.env.release * sr;
    // The decay is exponential: after `decay` seconds the part above the sustain level is down to
    // about 37%.
    const double decayStep = L.env.decay > 0 ? std::exp(-1.0 / (L.env.decay * sr)) : 1;
    // Without a decay the level holds at 1 and the sustain setting has no effect.
    const double sustain = L.env.decay > 0 ? L.env.sustain : 1;
    const double tremRate = snap(L.tremoloRate), tremDepth = L.tremoloDepth;
    // The norm maps a full-scale input back to 1, so more drive changes the shape without raising
    // that peak.
    const double drive = L.drive, driveNorm = drive > 0 ? 1.0 / std::tanh(drive) : 1;
    const double gain = double(L.gain) * hit.gain;
    double decay = 1;
    Phasor trem(tremRate / sr);
    for (size_t i = 0; i < n; ++i, trem.Next()) {
        double env = 1;
        // The decay factor stays at 1 until the attack is over, so the fall begins at full level.
        if (attackN > 0 && double(i) < attackN) env = double(i) / attackN;
        else if (L.env.decay > 0) decay *= decayStep;
        env *= sustain + (1 - sustain) * decay;
        // The release lies inside the note, not after it: with 100 samples and a release of 50 it
        // begins at sample 50 with 49/50 and reaches 0 at sample 99.
        if (releaseN > 0 && double(n - i) <= releaseN) env *= double(n - 1 - i) / releaseN;
        // The tremolo's cosine starts at 1, so a note begins at full level and dips to 1 - depth
        // half a cycle later.
        if (tremDepth > 0) env *= 1 - tremDepth * (0.5 - 0.5 * trem.c);
        double s = buf[i];
        if (drive > 0) s = std::tanh(drive * s) * driveNorm;
        out[i] = float(s * env * gain);
    }
}

// A feedback delay on the mix; a loop's echo runs round it twice so its tail wraps too.
void ApplyEcho(const Echo& e, bool loop, int sampleRate, std::vector<double>& mix) {
    const size_t d = size_t(std::llround(e.delay * sampleRate));
    if (d == 0 || mix.empty()) return;
    std::vector<double> line(d, 0.0);
    double lp = 0;
    // The smoothing factor of a one-pole low-pass in the feedback path; 1 passes the signal
    // unchanged, which is what a damp of 0 means.
    const double a = e.damp > 0 ? 1 - std::exp(-kTwoPi * std::min(double(e.damp), 0.45 * sampleRate) / sampleRate) : 1;
    size_t at = 0;
    // The second pass of a loop must read the input again, not the first pass's echo. The delay
    // line and its position carry over, which brings the tail round to the start.
    const std::vector<double> dry = mix;
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
        for (size_t i = 0; i < mix.size(); ++i) {
            // The old value is read before its slot is overwritten, giving a delay of exactly `d`
            // samples.
            const double x = dry[i], back = line[at];
            mix[i] = x + e.mix * back;
            lp += a * (x + e.feedback * back - lp);
            line[at] = lp;
            at = at + 1 == d ? 0 : at + 1;
        }
}

// Takes out the offset some shapes leave (a decaying thump, a driven burst): a gentle
// high-pass at 15 Hz; a loop's runs round it twice.
void BlockDc(bool loop, int sampleRate, std::vector<double>& mix) {
    const double r = std::exp(-kTwoPi * 15.0 / sampleRate);
    double x1 = 0, y1 = 0;
    // The copy is needed just for the loop's second pass; a single pass can work in place, as it
    // reads each sample before replacing it.
    const std::vector<double> in = loop ? mix : std::vector<double>();
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
        for (size_t i = 0; i < mix.size(); ++i) {
            const double x = loop ? in[i] : mix[i];
            y1 = x - x1 + r * y1;
            x1 = x;
            mix[i] = y1;
        }
}

}  // namespace

std::shared_ptr<const Patch> Read(const json& entry, const std::string& clip, double seconds, ReadContext& ctx) {
    Reader r(ctx, clip);
    auto patch = std::make_shared<Patch>();
    // "name", "generate" and "seconds" are accepted but not read here; the clip's name and length
    // come in as arguments.
    if (!r.Keys(entry, {"name", "generate", "seconds", "comment", "loop", "peak", "echo", "layers"}, "a synth recipe"))
        return nullptr;
    if (entry.contains("loop")) {
        auto s = r.At("loop");
        if (!entry["loop"].is_boolean()) r.Fail("\"loop\" is true or false, found " + codec::Describe(entry["loop"]));
        else patch->loop = entry["loop"].get<bool>();
    }
    r.Number(entry, "peak", patch->peakDb, -40, -0.1, " dBFS");
    if (entry.contains("echo")) {
        auto s = r.At("echo");
        const json& e = entry["echo"];
        if (r.Keys(e, {"delay", "feedback", "mix", "damp", "comment"}, "an echo")) {
            if (!e.contains("delay")) r.Fail("an echo needs \"delay\" (s)");
            r.Number(e, "delay", patch->echo.delay, 0.001, 5, " s");
            r.Number(e, "feedback", patch->echo.feedback, 0, 0.95);
            r.Number(e, "mix", patch->echo.mix, 0, 1);
            r.Number(e, "damp", patch->echo.damp, 0, kMaxHz, " Hz");
        }
    }
    {
        auto s = r.At("layers");
        if (!entry.contains("layers") || !entry["layers"].is_array() || entry["layers"].empty()) {
            r.Fail("a synth recipe needs \"layers\", a list of one or more layers");
        } else {
            const json& layers = entry["layers"];
            for (size_t i = 0; i < layers.size(); ++i) {
                auto at = r.At(i);
                // The layer is added first and filled in place; if it has errors, the whole patch
                // is dropped below.
                patch->layers.emplace_back();
                ReadLayer(r, layers[i], patch->layers.back(), seconds);
            }
        }
    }
    if (!r.ok()) return nullptr;
    return patch;
}

std::vector<float> Render(const Patch& p, double seconds, int sampleRate, std::uint32_t seed) {
    const size_t n = seconds > 0 && sampleRate > 0 ? size_t(std::llround(seconds * sampleRate)) : 0;
    std::vector<float> result(n, 0.0f);
    if (n == 0) return result;
    const double sr = sampleRate;
    // Taken from the rounded sample count, not from `seconds`, so snapped rates complete their
    // cycles in exactly `n` samples.
    const double loopSeconds = double(n) / sr;
    std::vector<double> mix(n, 0.0);
    std::vector<float> note;
    std::vector<double> work, bands, rate;
    for (size_t li = 0; li < p.layers.size(); ++li) {
        const Layer& L = p.layers[li];
        // Depends on the layer's position, so adding a layer at the end leaves the random draws of
        // the earlier ones alone.
        const std::uint32_t layerSeed = Mix(seed, std::uint32_t(li) + 1);
        Rng rng{layerSeed};
        // With no length set, a note lasts from the layer's start to the clip's end; the hit's own
        // offset is not taken off.
        const double noteSeconds = L.length > 0 ? L.length : seconds - L.start;
        size_t noteN = std::max<size_t>(1, size_t(std::llround(noteSeconds * sr)));
        // A note as long as the loop is cut to it exactly, so that it joins itself and does not
        // overlap its own start.
        const bool whole = p.loop && noteN >= n;
        if (whole) noteN = n;
        std::uint32_t k = 0;
        for (int rep = 0; rep < L.repeat.count; ++rep) {
            for (const Hit& base : L.at) {
                Hit h = base;
                // Hit 0.1 s with "every" 0.25 s falls at 0.6 s in the third repetition, before
                // jitter.
                h.at += float(rep) * L.repeat.every;
                h.gain *= std::pow(L.repeat.gainStep, float(rep));
                // The floor at 0 matters: a negative time could not be turned into a sample index.
                if (L.repeat.jitter > 0) h.at = std::max(0.0f, h.at + L.repeat.jitter * rng.Signed());
                if (L.repeat.gainJitter > 0) h.gain *= 1 - L.repeat.gainJitter * rng.Next();
                if (L.repeat.pitchJitter > 0) h.pitch += L.repeat.pitchJitter * rng.Signed();
                const std::uint32_t noteSeed = Mix(layerSeed, ++k);
                const size_t onset = size_t(std::llround((double(L.start) + h.at) * sr));
                // Skipped only after the jitter draws and the note count have advanced, so leaving
                // a note out does not change the randomness of the others.
                if (!p.loop && onset >= n) continue;
                RenderNote(L, h, sampleRate, noteN, whole, loopSeconds, noteSeed, work, bands, rate, note);
                if (p.loop) {
                    // With n = 1000, a 100-sample note at 950 puts 50 samples at the end and 50 at
                    // the start. In a loop noteN is at most n, so a note wraps no more than once.
                    size_t at = onset % n;
                    for (size_t i = 0; i < noteN; ++i) {
                        mix[at] += note[i];
                        at = at + 1 == n ? 0 : at + 1;
                    }
                } else {
                    const size_t end = std::min(n, onset + noteN);
                    for (size_t i = onset; i < end; ++i) mix[i] += note[i - onset];
                }
            }
        }
    }
    // The order counts: the peak is measured last, after the echo, the offset removal and the
    // fades have changed it.
    ApplyEcho(p.echo, p.loop, sampleRate, mix);
    BlockDc(p.loop, sampleRate, mix);
    if (!p.loop) {
        // The clip starts and ends at rest, whatever its layers do.
        const size_t in = std::min(n / 2, size_t(sr * 0.001) + 1), out = std::min(n / 2, size_t(sr * 0.005) + 1);
        // At 44100 Hz the fades take 45 samples in and 221 out. A one-sample clip gets none, as n
        // / 2 is 0.
        for (size_t i = 0; i < in; ++i) mix[i] *= double(i) / double(in);
        for (size_t i = 0; i < out; ++i) mix[n - 1 - i] *= double(i) / double(out);
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // A silent mix or an infinite peak gives zeros of the full length, since scaling by the peak
    // would not work.
    if (!(peak > 0) || !std::isfinite(peak)) return result;
    // The loudest sample lands on the patch's peak level, so layer gains matter only relative to
    // one another. With a peak of 0.25 and -6 dB the scale is about 0.501 / 0.25 = 2.0.
    const double scale = std::pow(10.0, p.peakDb / 20.0) / peak;
    for (size_t i = 0; i < n; ++i) result[i] = float(mix[i] * scale);
    return result;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    // Clamping to 1 either way and scaling by 32767 keeps values in the 16-bit range; adding 0.5
    // before the floor rounds to nearest, halves upwards.
    std::vector<std::int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = std::int16_t(std::floor(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f + 0.5f));
    return out;
}

}  // namespace engine::synth
