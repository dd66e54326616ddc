// The engine core's own cost: frame dispatch per behaviour, and reading a large scene file.
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

class Idle : public Behaviour {};

void FrameDispatch(benchmark::State& state) {
    TypeRegistry types;
    types.add<Spinner>("Spinner");
    types.add<Idle>("Idle");
    World world(types);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& go = world.CreateObject("O");
        go.AddComponent<Spinner>();
        go.AddComponent<Idle>();  // no per-frame step: must cost nothing per frame
    }
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::string BigScene(int n) {
    std::ostringstream s;
    s << "{\"scene\": \"Big\", \"objects\": [";
    for (int i = 0; i < n; ++i) {
        if (i) s << ",";
        s << "{\"id\": \"o" << i << "\", \"name\": \"Obj" << i << "\", \"transform\": {\"position\": [" << i
          << ", 0, 1], \"rotation\": [0, 90, 0]}, \"components\": [{\"type\": \"Spinner\"}]}";
    }
    s << "]}";
    return s.str();
}

void LoadScene5000(benchmark::State& state) {
    TypeRegistry types;
    types.add<Spinner>("Spinner");
    const std::string text = BigScene(5000);
    for (auto _ : state) {
        World world(types);
        auto r = world.scenes().LoadSceneFromText(text, "big.json");
        benchmark::DoNotOptimize(r.scene);
    }
}
BENCHMARK(LoadScene5000)->Unit(benchmark::kMillisecond);

}  // namespace
