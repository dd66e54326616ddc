// Making the game's whole sound catalogue (assets/sounds/clips.json) at 44.1 kHz, as the desktop
// backend does when the clips are first played. Goal: all clips together well under a second.
// The baseline, timed in the same iteration, is plain white noise of the same total length
// (the old "noise" recipe), so `ratio` is what the recipes cost over writing the samples.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

void BM_SynthesizeCatalogue(benchmark::State& state) {
    TypeRegistry types;
    registerAudioTypes(types);
    World world(types, 1);
    auto& audio = world.get<Audio>();
    const auto errors = audio.LoadCatalogue(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets" / "sounds" / "clips.json");
    bench::Require(errors.empty(), errors.empty() ? "" : errors.front());
    std::vector<std::shared_ptr<const AudioClip>> clips;
    double seconds = 0;
    for (const char* name : {"BgSound", "Gameplay", "ButtonClick", "DoorHandle", "DoorOpen", "DoorClose", "Clue",
                             "LightBlink", "Vessavoice", "DrawerOpen", "Pick", "LighterActive", "CattleMove",
                             "FuseCircutOn", "FuseCircuitOff", "LightSwitch", "DoorShake", "Wispering", "BookShelfFall",
                             "PhoneCall", "Phonewispering", "CallEnd", "BulbSmash", "StoolFall", "TerrorSound",
                             "AccentMusic", "SafeLockerOpen", "SafeOpen", "GunShot", "WrongStepSafe", "Footstep1",
                             "Footstep2", "Footstep3", "Footstep4"}) {
        auto c = audio.FindClip(name);
        bench::Require(c && c->patch, std::string("catalogue clip ") + name + " has a synth recipe");
        clips.push_back(c);
        seconds += c->length;
    }
    auto noise = AudioClips::Generate("Noise", seconds, {ClipRecipe::Wave::Noise});
    const size_t expected = size_t(std::llround(seconds * kRate));

    double made = 0, base = 0;
    for (auto _ : state) {
        size_t samples = 0, silent = 0;
        made += bench::Seconds([&] {
            for (const auto& c : clips) {
                const auto pcm = AudioClips::Synthesize(*c, kRate);
                samples += pcm.size();
                bool any = false;
                for (auto s : pcm) any = any || s != 0;
                silent += any ? 0 : 1;
                benchmark::DoNotOptimize(pcm.data());
            }
        });
        size_t baseSamples = 0;
        base += bench::Seconds([&] {
            const auto pcm = AudioClips::Synthesize(*noise, kRate);
            baseSamples = pcm.size();
            benchmark::DoNotOptimize(pcm.data());
        });
        // Each clip rounds its own length to samples, so the totals may differ by one per clip.
        bench::Require(samples + clips.size() >= expected && samples <= expected + clips.size(), "every clip's samples were made");
        bench::Require(silent == 0, "no clip came out silent");
        bench::Require(baseSamples + 1 >= expected, "the baseline made as many samples");
    }
    const double n = double(state.iterations());
    state.counters["clips"] = double(clips.size());
    state.counters["audio_s"] = seconds;
    state.counters["catalogue_ms"] = made / n * 1e3;
    state.counters["white_noise_ms"] = base / n * 1e3;
    state.counters["ratio"] = made / base;
}
BENCHMARK(BM_SynthesizeCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
