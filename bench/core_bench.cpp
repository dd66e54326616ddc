// The engine core's own cost: frame dispatch per behaviour, and loading large scenes.
#include <benchmark/benchmark.h>

#include <sstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>

#include "bench_support.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"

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
    const int before = world.frameCount();
    for (auto _ : state) world.Step(1.0f / 60);
    bench::Require(world.frameCount() - before == int(state.iterations()), "one frame an iteration");
    auto spinners = world.FindObjectsOfType<Spinner>();
    bench::Require(!spinners.empty() && spinners.front()->angle >= float(state.iterations()), "every update ran");
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Room-style objects, two to a prop: a door on the prop layer with a box collider and a
// behaviour holding references (its own child by path under its root's name, the previous prop
// by id), and a handle child with a sphere collider.
class Prop : public Behaviour {
public:
    Ref<GameObject> handle;
    Ref<Transform> partner;
    std::string label;
    float weight = 0;
    static void Describe(TypeBuilder<Prop>& t) {
        t.field("handle", &Prop::handle).field("partner", &Prop::partner).field("label", &Prop::label).field("weight", &Prop::weight);
    }
};

std::string RoomStyleScene(int objects) {
    std::ostringstream s;
    s << "{\"scene\": \"Big\", \"objects\": [";
    for (int i = 0; i < objects / 2; ++i) {
        if (i) s << ",";
        s << "{\"id\": \"p" << i << "\", \"name\": \"Prop" << i << "\", \"layer\": 6, \"transform\": {\"position\": ["
          << (i % 100) * 3 << ", 1.1, " << (i / 100) * 3 << "], \"rotation\": [0, 90, 0]}, \"components\": ["
          << "{\"type\": \"BoxCollider\", \"size\": [1, 2.2, 0.1]},"
          << "{\"type\": \"Prop\", \"handle\": {\"ref\": \"Prop" << i << "/Handle\"}, \"partner\": {\"ref\": \"p"
          << (i ? i - 1 : 0) << "\"}, \"label\": \"Door\", \"weight\": 2}],"
          << "\"children\": [{\"name\": \"Handle\", \"transform\": {\"position\": [0.4, 0, 0]}, \"components\": ["
          << "{\"type\": \"SphereCollider\", \"radius\": 0.05}]}]}";
    }
    s << "]}";
    return s.str();
}

// Reading a scene of room-style objects and making it live, up to the end of its first frame
// with a fixed step (the physics world takes in the colliders there), in a fresh world. Each run
// loads a 1,000-object scene in turns with the measured one, so `per_object_vs_1k` shows whether
// loading stays linear; the read and the first step are also reported apart. Every load starts
// from a heap that has given its free memory back to the system, as in a fresh process: without
// that, the small scene reuses pages the large one has to fault in (about 185 MB at 100,000
// objects), and the ratio would weigh the kernel's page faults instead of the loader. The large
// scene loads three times; `first_load_vs_1k` is its first load alone.
void BM_LoadRoomStyle(benchmark::State& state) {
    TypeRegistry types;
    registerPhysicsTypes(types);
    types.add<Prop>("Prop");
    const int objects = int(state.range(0));
    const std::string text = RoomStyleScene(objects), small = RoomStyleScene(1000);
    struct Phases {
        double read = 0, step = 0;
    };
    auto load = [&types](const std::string& scene, int count) {
#ifdef __GLIBC__
        malloc_trim(0);  // free pages go back to the system
#endif
        World world(types, 7);
        Phases t;
        t.read = bench::Seconds([&] {
            auto loaded = world.scenes().LoadSceneFromText(scene, "big.json");
            bench::Require(bool(loaded.scene), "the scene loads");
        });
        t.step = bench::Seconds([&] { world.Step(world.time().fixedDeltaTime()); });
        bench::Require(world.get<Physics>().colliderCount() == size_t(count), "every collider registered");
        Prop* last = nullptr;
        for (Prop* p : world.FindObjectsOfType<Prop>()) last = p;
        bench::Require(last && last->handle && last->partner, "the references resolved");
        const Vec3 door = last->transform().position();
        const auto hit = world.get<Physics>().Raycast(door + Vec3(0, 5, 0), {0, -1, 0}, 10);
        bench::Require(hit && hit->gameObject() == &last->gameObject(), "queries find the last door");
        return t;
    };
    Phases measured;
    double baseline = 0, first = -1, firstBaseline = 0;
    for (auto _ : state) {
        const Phases t = load(text, objects);
        if (first < 0) first = t.read + t.step;
        state.SetIterationTime(t.read + t.step);
        measured.read += t.read;
        measured.step += t.step;
        const Phases b = load(small, 1000);
        baseline += b.read + b.step;
        if (firstBaseline == 0) firstBaseline = b.read + b.step;
    }
    const double n = double(state.iterations());
    const double seconds = measured.read + measured.step;
    state.counters["objects"] = objects;
    state.counters["us_per_object"] = seconds / n / objects * 1e6;
    state.counters["x1k_us_per_object"] = baseline / n / 1000 * 1e6;
    state.counters["per_object_vs_1k"] = (seconds / objects) / (baseline / 1000);
    state.counters["read_us_per_object"] = measured.read / n / objects * 1e6;
    state.counters["first_step_us_per_object"] = measured.step / n / objects * 1e6;
    state.counters["first_load_vs_1k"] = (first / objects) / (firstBaseline / 1000);
}
BENCHMARK(BM_LoadRoomStyle)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRoomStyle)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
