// The game's sound catalogue made by synthesis: repeatable, audible, at a sane level, of the
// listed lengths, loops that join without a click; broken recipes named by clip and key.
// With DARKHOUSE_SOUND_DUMP=folder set, the catalogue test also writes each clip as a WAV.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "audio_test_support.h"
#include "engine/audio/synth.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Decibels of an amplitude, not a power, hence the factor 20: 0.5 is about -6.02 dB. Zero gives
// minus infinity, so a silent clip fails the lower bounds below.
double Db(double linear) { return 20 * std::log10(linear); }

// Loads the game's real catalogue through the audio system, then reads the same file again as
// plain JSON. The second reading gives the tests lengths that have not passed through the clip
// loader.
class SynthCatalogue : public AudioFixture {
protected:
    SynthCatalogue() {
        const fs::path file = fs::path(DARKHOUSE_SOURCE_DIR) / "assets" / "sounds" / "clips.json";
        const auto errors = audio().LoadCatalogue(file);
        // Reported without stopping, so one run shows all the catalogue's errors; gtest's ASSERT
        // macros cannot be used in a constructor.
        for (const auto& e : errors) ADD_FAILURE() << e;
        json doc;
        std::vector<std::string> readErrors;
        ReadJsonFile(file, doc, readErrors, SceneLoader::Limits());
        // get throws if a row lacks "name" or "seconds" or holds another type, so each row in this
        // catalogue has to state its length.
        for (const auto& c : doc["clips"]) listed[c["name"].get<std::string>()] = c["seconds"].get<double>();
    }
    std::map<std::string, double> listed;  // name -> seconds, from the file
};

// What the game asks for by name: the sound vocabulary (all but None) and the footsteps.
const char* kGameClips[] = {
    "BgSound", "Gameplay", "ButtonClick", "DoorHandle", "DoorOpen", "DoorClose", "Clue", "LightBlink", "Vessavoice",
    "DrawerOpen", "Pick", "LighterActive", "CattleMove", "FuseCircutOn", "FuseCircuitOff", "LightSwitch", "DoorShake",
    "Wispering", "BookShelfFall", "PhoneCall", "Phonewispering", "CallEnd", "BulbSmash", "StoolFall", "TerrorSound",
    "AccentMusic", "SafeLockerOpen", "SafeOpen", "GunShot", "WrongStepSafe", "Footstep1", "Footstep2", "Footstep3",
    "Footstep4"};

TEST_F(SynthCatalogue, EveryClipIsAudibleAtItsLevelAndLengthAndLoopsJoin) {
    const char* dump = std::getenv("DARKHOUSE_SOUND_DUMP");
    for (const char* name : kGameClips) {
        SCOPED_TRACE(name);
        auto clip = audio().FindClip(name);
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->patch) << "made by a synth recipe";
        // Has to come before listed[name], which would insert a zero for an unknown name and turn
        // a missing row into a puzzling length mismatch.
        ASSERT_TRUE(listed.count(name));
        EXPECT_DOUBLE_EQ(clip->length, listed[name]);

        // The float rendering is kept beside the 16-bit one because it shows samples that reach
        // full scale before conversion. The loop indexes both with the same i, so they must have
        // the same number of samples.
        const auto f = synth::Render(*clip->patch, clip->length, kRate, 1);
        const auto pcm = AudioClips::Synthesize(*clip, kRate);
        ASSERT_EQ(pcm.size(), size_t(std::llround(clip->length * kRate)));
        double peak = 0, sumSq = 0;
        std::vector<double> steps;
        int clipped = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            const double s = pcm[i] / 32767.0;
            peak = std::max(peak, std::abs(s));
            sumSq += s * s;
            // A sample counts as clipped if it sits on either 16-bit limit or if its float value
            // reaches 1.
            clipped += pcm[i] == 32767 || pcm[i] == -32768 || std::abs(f[i]) >= 1.0f;
            if (i > 0) steps.push_back(std::abs(s - pcm[i - 1] / 32767.0));
        }
        const double rms = std::sqrt(sumSq / double(pcm.size()));
        // As amplitudes the peak must lie between about 0.50 and 0.89 of full scale, which keeps
        // clips at comparable levels with some headroom left.
        EXPECT_GE(Db(peak), -6.0);
        EXPECT_LE(Db(peak), -1.0);
        EXPECT_EQ(clipped, 0);
        // -40 dB is an average level of 0.01. The peak check alone would pass a clip that is one
        // spike in silence.
        EXPECT_GT(Db(rms), -40.0) << "not near-silent";
        if (clip->loops()) {
            // The step at the loop point is an ordinary one: within the largest thousandth of
            // the steps inside the clip (a click stands out far above them).
            std::sort(steps.begin(), steps.end());
            // When the clip loops, its first sample follows its last, so this is the step heard at
            // the join.
            const double join = std::abs(pcm.front() - double(pcm.back())) / 32767.0;
            // For a 1 s clip there are 44099 steps and the index is 44054, leaving 44 larger ones
            // out. The floor of 0.002, about 66 units of 16-bit scale, keeps a very smooth clip
            // from being held to a limit near zero.
            const double usual = std::max(0.002, steps[steps.size() * 999 / 1000]);
            EXPECT_LE(join, usual) << "join " << join << ", 99.9th percentile step " << usual;
        } else {
            // A clip played once must start and end within one 16-bit unit of silence, or its
            // edges would click.
            EXPECT_LE(std::abs(pcm.front()), 1);
            EXPECT_LE(std::abs(pcm.back()), 1);
        }
        // Runs after the checks, which are all non-fatal from the sample count on, so a clip that
        // fails them is still written and can be listened to.
        if (dump) {
            fs::create_directories(dump);
            const auto wav = AudioClips::EncodeWav(pcm, kRate);
            std::ofstream(fs::path(dump) / (std::string(name) + ".wav"), std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
            std::printf("%-16s %5.2fs peak %5.1f dB  rms %5.1f dB  join %.4f  largest step %.4f\n", name, clip->length,
                        Db(peak), Db(rms), std::abs(pcm.front() - double(pcm.back())) / 32767.0,
                        *std::max_element(steps.begin(), steps.end()));
        }
    }
}

TEST_F(SynthCatalogue, SynthesisIsRepeatableAndDependsOnTheRate) {
    for (const char* name : {"Wispering", "BgSound", "GunShot"}) {
        auto clip = audio().FindClip(name);
        ASSERT_TRUE(clip) << name;
        const auto a = AudioClips::Synthesize(*clip, kRate), b = AudioClips::Synthesize(*clip, kRate);
        EXPECT_EQ(a, b) << name;
        EXPECT_EQ(AudioClips::Synthesize(*clip, 22050).size(), size_t(std::llround(clip->length * 22050))) << name;
    }
    // Two clips of one recipe under other names are different takes (seeded by name).
    auto s = audio().FindClip("Footstep1");
    // Same length and same patch, so the name is the only thing left to make the samples differ.
    auto copy = AudioClips::Generate("Other", s->length, s->patch);
    EXPECT_NE(AudioClips::Synthesize(*s, kRate), AudioClips::Synthesize(*copy, kRate));
}

// A recipe made of exactly the parts named, so the result can be measured against them.
std::shared_ptr<const synth::Patch> Patch(const std::string& text, double seconds, std::vector<std::string>* errors = nullptr) {
    TypeRegistry types;
    // The name given here becomes the prefix of the messages, which the bad-recipe test looks for
    // as "clips.json: ".
    ReadContext ctx(types, "clips.json");
    auto p = synth::Read(json::parse(text), "Test", seconds, ctx);
    // Copied out because the context ends with this call. A caller that passes no list has to
    // check the returned pointer, which is null for a bad recipe.
    if (errors) *errors = ctx.errors;
    return p;
}

// The power at one frequency over a stretch of samples (a single-bin transform).
double Energy(const std::vector<float>& s, size_t from, size_t to, double hz) {
    // Summing against both cosine and sine makes the result independent of phase. A steady tone of
    // amplitude A over n samples gives about A * A * n / 4, which grows with n, so compare only
    // stretches of equal length.
    double re = 0, im = 0;
    for (size_t i = from; i < to; ++i) {
        re += s[i] * std::cos(kTwoPi * hz * double(i) / kRate);
        im += s[i] * std::sin(kTwoPi * hz * double(i) / kRate);
    }
    return (re * re + im * im) / double(to - from);
}

TEST(SynthParts, GlidesFiltersRepeatsAndPeakDoWhatTheySay) {
    // A sine gliding 200 -> 800 Hz: low at the start, high at the end; normalised to -6 dBFS.
    auto glide = Patch(R"({"peak": -6, "layers": [{"source": "sine", "freq": 200, "to": 800}]})", 1.0);
    ASSERT_TRUE(glide);
    auto g = synth::Render(*glide, 1.0, kRate, 1);
    double peak = 0;
    for (float v : g) peak = std::max(peak, double(std::abs(v)));
    EXPECT_NEAR(Db(peak), -6.0, 0.01);
    // 2000 samples are about 45 ms, short enough for the glide to stay near its starting pitch.
    // The probes sit at 205 and 790 Hz, just inside the two ends, because the pitch is already
    // moving within the window.
    EXPECT_GT(Energy(g, 0, 2000, 205), 20 * Energy(g, 0, 2000, 790));
    EXPECT_GT(Energy(g, 42000, 44000, 790), 20 * Energy(g, 42000, 44000, 205));

    // A low-pass keeps a 100 Hz square's fundamental and drops its 15th harmonic; a high-pass the reverse.
    auto low = Patch(R"({"layers": [{"source": "square", "freq": 100, "filter": {"type": "lowpass", "freq": 300}}]})", 0.5);
    auto high = Patch(R"({"layers": [{"source": "square", "freq": 100, "filter": {"type": "highpass", "freq": 1000}}]})", 0.5);
    auto l = synth::Render(*low, 0.5, kRate, 1), h = synth::Render(*high, 0.5, kRate, 1);
    // A square's 15th harmonic has 1/15 of the fundamental's amplitude, so unfiltered the power
    // ratio would be about 225. Asking for 1000 therefore needs the low-pass to work, and the
    // high-pass below has to overturn that same 225. Starting at sample 2000 leaves the onset out
    // of the measurement.
    EXPECT_GT(Energy(l, 2000, 22000, 100), 1000 * Energy(l, 2000, 22000, 1500));
    EXPECT_GT(Energy(h, 2000, 22000, 1500), 10 * Energy(h, 2000, 22000, 100));

    // Four notes, 0.25 s apart, each decaying fast: loud at each onset, near silent between.
    auto hits = Patch(R"({"layers": [{"source": "noise", "length": 0.1, "repeat": {"count": 4, "every": 0.25},
                          "env": {"attack": 0.001, "decay": 0.01, "sustain": 0}}]})", 1.0);
    auto k = synth::Render(*hits, 1.0, kRate, 1);
    // The loudest sample in the 10 ms from the given time. The latest call covers 0.90 to 0.91 s,
    // inside the 1 s rendered.
    auto level = [&](double at) {
        double m = 0;
        for (size_t i = size_t(at * kRate); i < size_t((at + 0.01) * kRate); ++i) m = std::max(m, double(std::abs(k[i])));
        return m;
    };
    for (double onset : {0.0, 0.25, 0.5, 0.75}) {
        // Measured 1 ms in, once the attack is over. The quiet check at 0.15 s falls after the
        // note's 0.1 s length and before the next onset at 0.25 s.
        EXPECT_GT(level(onset + 0.001), 0.3) << onset;
        EXPECT_LT(level(onset + 0.15), 0.01) << onset;
    }
}

TEST(SynthParts, ALoopJoinsWhatWrapsRoundIt) {
    // A tone of a fractional number of cycles, wavering, filtered noise under it, bursts that
    // run over the end, and an echo: each would step at the loop point if it did not wrap.
    auto loop = Patch(R"({"loop": true, "echo": {"delay": 0.13, "feedback": 0.5, "mix": 0.4},
        "layers": [ {"source": "sine", "freq": 100.4, "vibrato": {"rate": 0.3, "depth": 0.2}, "tremolo": {"rate": 0.7, "depth": 0.5}},
                    {"source": "noise", "gain": 3, "filter": {"type": "lowpass", "freq": 150, "q": 2}},
                    {"source": "triangle", "freq": 317, "length": 0.2, "gain": 0.5, "repeat": {"count": 4, "every": 0.3}} ]})", 1.0);
    ASSERT_TRUE(loop);
    const auto s = synth::Render(*loop, 1.0, kRate, 1);
    double step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, double(std::abs(s[i] - s[i - 1])));
    // The last triangle burst starts at 0.9 s and lasts 0.2 s, so its final 0.1 s belongs at the
    // start of the loop. The limit scales with the largest step inside the clip, since noise and
    // bursts make sizeable steps of their own.
    EXPECT_LE(std::abs(s.front() - s.back()), 1.5 * step) << "largest inner step " << step;
}

TEST(SynthParts, BadRecipesNameTheClipAndTheKey) {
    struct Case {
        const char* recipe;
        const char* error;
    } cases[] = {
        {R"({"layers": [{"source": "sine"}]})", "/layers/0: clip \"Test\": an oscillator layer needs \"freq\""},
        {R"({"layers": [{"source": "sine", "freq": 0}]})", "/layers/0/freq: clip \"Test\": \"freq\" is 1 to 20000 Hz, found 0"},
        {R"({"layers": [{"source": "organ", "freq": 100}]})", "/layers/0/source: clip \"Test\": \"source\" is \"sine\", \"square\""},
        {R"({"layers": [{"source": "noise", "atack": 1}]})", "/layers/0/atack: clip \"Test\": unknown key \"atack\" in a layer"},
        {R"({"layers": [{"source": "noise", "env": {"sustain": 2}}]})", "/layers/0/env/sustain: clip \"Test\": \"sustain\" is 0 to 1"},
        {R"({"layers": [{"source": "noise", "filter": {"type": "notch", "freq": 100}}]})", "/layers/0/filter/type: clip \"Test\""},
        {R"({"layers": [{"source": "noise", "filter": [{"type": "lowpass"}]}]})", "/layers/0/filter/0: clip \"Test\": a filter needs \"freq\""},
        {R"({"layers": [{"source": "noise", "at": [0, 0.1], "gains": [1]}]})", "/layers/0/gains: clip \"Test\": \"gains\" has 1 values for 2 notes"},
        {R"({"layers": [{"source": "noise", "repeat": {"count": 2.5, "every": 0.1}}]})", "/layers/0/repeat/count: clip \"Test\": \"count\" is a whole number"},
        {R"({"layers": [{"source": "noise", "start": 2}]})", "/layers/0/start: clip \"Test\": the layer starts at or after the clip's end"},
        {R"({"layers": [{"source": "noise", "freq": 100}]})", "/layers/0/freq: clip \"Test\": \"freq\" is for oscillator layers"},
        {R"({"layers": []})", "/layers: clip \"Test\": a synth recipe needs \"layers\""},
        {R"({"peak": 3, "layers": [{"source": "noise"}]})", "/peak: clip \"Test\": \"peak\" is -40 to -0.1 dBFS, found 3"},
        {R"({"loop": "yes", "layers": [{"source": "noise"}]})", "/loop: clip \"Test\": \"loop\" is true or false"},
        {R"({"echo": {"feedback": 0.5}, "layers": [{"source": "noise"}]})", "/echo: clip \"Test\": an echo needs \"delay\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        // The clip is 1 s long, which is what puts the case with "start": 2 beyond the end.
        EXPECT_EQ(Patch(c.recipe, 1.0, &errors), nullptr) << c.recipe;
        // Fatal, because errors[0] is read next. Only the first message is compared, so a recipe
        // may give further ones.
        ASSERT_FALSE(errors.empty()) << c.recipe;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.recipe << "\n  gave: " << errors[0];
        EXPECT_EQ(errors[0].rfind("clips.json: ", 0), 0u) << errors[0];
    }
}

TEST_F(AudioFixture, ABrokenSynthRowRejectsTheCatalogueNamingFileClipAndKey) {
    // The process id keeps test runs going on at the same time from writing over each other's
    // catalogue.
    const fs::path file = fs::temp_directory_path() / ("dh_synth_catalogue_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({ "clips": [
        { "name": "Fine", "generate": "synth", "seconds": 0.2, "layers": [ { "source": "noise" } ] },
        { "name": "Knock", "generate": "synth", "seconds": 0.5, "layers": [ { "source": "sine", "freq": 90, "env": { "decay": -1 } } ] },
        { "name": "Hum", "generate": "synth", "seconds": 0.5, "volume": 2, "layers": [ { "source": "saw", "freq": 50 } ] } ] })";
    const auto errors = audio().LoadCatalogue(file);
    // Removed before the assertions, so a failing ASSERT cannot leave the file behind.
    fs::remove(file);
    // One message for each of the two bad rows: reading goes on after the first, so both can be
    // mended in one pass.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(file.string() + ": /clips/1/layers/0/env/decay: clip \"Knock\": \"decay\" is 0 to 600 s, found -1"),
              std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/clips/2/volume: clip \"Hum\": unknown key \"volume\" in a synth recipe"), std::string::npos) << errors[1];
    // The first row is correct, but it is not registered when others in its catalogue fail.
    EXPECT_EQ(audio().FindClip("Fine"), nullptr);
}

}  // namespace
}  // namespace audio_test
