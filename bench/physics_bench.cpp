// Physics: the look-at detector's per-frame queries in a furnished level, and fixed steps
// with bodies and trigger volumes.
//
// The level: static colliders (boxes and spheres of 0.2 to 1.5 m) spread over a 100 x 80 m
// floor, on the prop, obstacle and default layers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using namespace engine;

constexpr int kPropLayer = 6;
constexpr int kObstacleLayer = 8;

struct Level {
    TypeRegistry types;
    std::unique_ptr<World> world;
    std::vector<Rigidbody*> bodies;

    Level() {
        registerPhysicsTypes(types);
        world = std::make_unique<World>(types, 7);
    }
    Physics& physics() { return world->get<Physics>(); }

    void Floor(float width, float depth) {
        GameObject& floor = world->CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>()->size = {width, 1, depth};
    }
    void Statics(int count) {
        Random& r = world->random();
        for (int i = 0; i < count; ++i) {
            GameObject& go = world->CreateObject("Static");
            const int kind = i % 3;
            go.SetLayer(kind == 0 ? kPropLayer : kind == 1 ? kObstacleLayer : 0);
            const float s = r.Range(0.2f, 1.5f);
            go.transform().SetPosition({r.Range(-50.0f, 50.0f), s * 0.5f, r.Range(-40.0f, 40.0f)});
            go.transform().SetEulerAngles({0, r.Range(0.0f, 360.0f), 0});
            if (i % 4 == 3) go.AddComponent<SphereCollider>()->radius = s * 0.5f;
            else go.AddComponent<BoxCollider>()->size = {s, s, r.Range(0.2f, 1.5f)};
        }
    }
    // Bodies dropped in a 10 x 10 m pen around the origin; triggers across it.
    void Bodies(int count, int triggers) {
        Random& r = world->random();
        for (int i = 0; i < count; ++i) {
            GameObject& go = world->CreateObject("Body");
            go.transform().SetPosition({r.Range(-5.0f, 5.0f), r.Range(0.5f, 4.0f), r.Range(-5.0f, 5.0f)});
            if (i % 2) go.AddComponent<SphereCollider>()->radius = 0.25f;
            else go.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
            bodies.push_back(go.AddComponent<Rigidbody>());
        }
        for (int i = 0; i < triggers; ++i) {
            GameObject& go = world->CreateObject("Trigger");
            go.transform().SetPosition({r.Range(-5.0f, 5.0f), 1, r.Range(-5.0f, 5.0f)});
            auto* box = go.AddComponent<BoxCollider>();
            box->size = {1.5f, 2, 1.5f};
            box->isTrigger = true;
        }
    }
    void Step() { world->Step(world->time().fixedDeltaTime()); }
};

struct View {
    Vec3 origin, forward;
};

std::vector<View> Views(World& world, int n) {
    std::vector<View> v;
    Random& r = world.random();
    for (int i = 0; i < n; ++i) {
        const float yaw = r.Range(0.0f, 360.0f) * math::kDeg2Rad;
        v.push_back({{r.Range(-48.0f, 48.0f), 1.6f, r.Range(-38.0f, 38.0f)},
                     glm::normalize(Vec3(std::sin(yaw), r.Range(-0.4f, 0.1f), std::cos(yaw)))});
    }
    return v;
}

// One frame of the look-at detector: a 0.2 m sphere over 4 m against the prop layer, then a
// ray against the obstacle layer up to 0.5 m short of the prop (cast on every frame here, hit
// or not, so the figure is the worst case).
void BM_LookAt(benchmark::State& state) {
    Level level;
    level.Floor(100, 80);
    level.Statics(int(state.range(0)));
    Physics& physics = level.physics();
    for (int i = 0; i < 50; ++i) level.Step();  // as in play: the broadphase has settled its trees
    const std::vector<View> views = Views(*level.world, 256);
    const LayerMask props = LayerMaskOf({kPropLayer}), obstacles = LayerMaskOf({kObstacleLayer});
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const View& v = views[i++ & 255];
        auto hit = physics.SphereCast(v.origin, 0.2f, v.forward, 4, props);
        const float reach = hit ? glm::length(hit->transform()->position() - v.origin) - 0.5f : 3.5f;
        auto wall = physics.Raycast(v.origin, v.forward, reach, obstacles);
        hits += size_t(hit.has_value()) + size_t(wall.has_value());
        benchmark::DoNotOptimize(wall);
    }
    state.counters["hits/frame"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_LookAt)->Arg(500)->Arg(2000);

// A fixed step: sync, simulate, write back, triggers. `awake` keeps every body simulating (as
// if the scene were always in motion); otherwise the bodies settle and sleep as they would.
void FixedStep(benchmark::State& state, bool awake) {
    Level level;
    level.Floor(100, 80);
    level.Statics(int(state.range(0)));
    level.Bodies(50, 20);
    for (int i = 0; i < 50; ++i) level.Step();  // falling and first contacts done
    for (auto _ : state) {
        if (awake)
            for (Rigidbody* rb : level.bodies) rb->WakeUp();
        level.Step();
    }
    state.counters["colliders"] = double(level.physics().colliderCount());
}
void BM_FixedStepAwake(benchmark::State& state) { FixedStep(state, true); }
void BM_FixedStepSettled(benchmark::State& state) { FixedStep(state, false); }
BENCHMARK(BM_FixedStepAwake)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStepSettled)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The synchronisation scan alone: every collider checked against its transform.
void BM_SyncUnchanged(benchmark::State& state) {
    Level level;
    level.Floor(100, 80);
    level.Statics(int(state.range(0)));
    level.physics().SyncTransforms();
    for (auto _ : state) level.physics().SyncTransforms();
}
BENCHMARK(BM_SyncUnchanged)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
