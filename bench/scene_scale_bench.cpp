// Scenes of many root objects. Goal: 1,000,000 roots load and unload in well under 10 s, in
// time linear in the roots: the cost per root at 1,000,000 is reported as a ratio to the cost
// per root at 10,000 measured in the same run (near 1 when linear; destroying roots used to be
// quadratic, 39 s for 400,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

std::string ManyRoots(int n) {
    std::string s = R"({"scene": "Many", "objects": [)";
    s.reserve(size_t(n) * 16 + 64);
    for (int i = 0; i < n; ++i) s += i ? R"(, {"name": "O"})" : R"({"name": "O"})";
    return s + "]}";
}

// Seconds to load a scene of `n` roots and unload it; `loaded` is the number of roots that were live.
double LoadAndUnload(int n, size_t& loaded) {
    const std::string text = ManyRoots(n);
    TypeRegistry types;
    World world(types);
    const auto start = std::chrono::steady_clock::now();
    LoadResult r = world.scenes().LoadSceneFromText(text, "many.json");
    loaded = r.scene ? r.scene->roots().size() : 0;
    world.scenes().LoadSceneFromText(R"({"scene": "Empty", "objects": []})", "empty.json");  // unloads Many
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MillionRootsLoadAndUnload(benchmark::State& state) {
    for (auto _ : state) {
        size_t small = 0, large = 0;
        const double base = LoadAndUnload(10000, small);
        const double seconds = LoadAndUnload(1000000, large);
        if (small != 10000 || large != 1000000) state.SkipWithError("the scenes did not load every root");
        state.counters["seconds_1M"] = seconds;
        state.counters["seconds_10k"] = base;
        state.counters["per_root_ratio"] = (seconds / 1e6) / (base / 1e4);
        state.counters["roots"] = double(large);
    }
}
BENCHMARK(BM_MillionRootsLoadAndUnload)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
