// Physics: the look-at detector's per-frame queries in a furnished level, fixed steps with
// bodies and trigger volumes, the sync with nothing moved, statics made by code, and the
// physics world's start-up.
//
// The level: static colliders (boxes and spheres of 0.2 to 1.5 m) spread over a 100 x 80 m
// floor, on the prop, obstacle and default layers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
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
    // Bodies dropped in a 10 x 10 m pen around the origin, half of them balls unless `boxesOnly`
    // (balls roll on for ever on a flat floor and never sleep); triggers across it.
    void Bodies(int count, int triggers, bool boxesOnly = false) {
        Random& r = world->random();
        for (int i = 0; i < count; ++i) {
            GameObject& go = world->CreateObject("Body");
            go.transform().SetPosition({r.Range(-5.0f, 5.0f), r.Range(0.5f, 4.0f), r.Range(-5.0f, 5.0f)});
            if (i % 2 && !boxesOnly) go.AddComponent<SphereCollider>()->radius = 0.25f;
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
    // Booths 6 m apart in a row at z = 45, past the end of the floor's statics: a 0.5 m prop
    // on the prop layer at (x, 1, 45), and a wall on the obstacle layer 1 m before it along z.
    std::vector<Vec3> Booths(int count) {
        std::vector<Vec3> at;
        for (int i = 0; i < count; ++i) {
            const Vec3 p(float(i % 16) * 6 - 45, 1, 45 + float(i / 16) * 6);
            GameObject& prop = world->CreateObject("Prop");
            prop.SetLayer(kPropLayer);
            prop.transform().SetPosition(p);
            prop.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
            GameObject& wall = world->CreateObject("Wall");
            wall.SetLayer(kObstacleLayer);
            wall.transform().SetPosition(p - Vec3(0, 0, 1));
            wall.AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 0.1f};
            at.push_back(p);
        }
        return at;
    }
    void Step() { world->Step(world->time().fixedDeltaTime()); }
    int Sleeping() const {
        int n = 0;
        for (Rigidbody* rb : bodies) n += rb->IsSleeping() ? 1 : 0;
        return n;
    }
};

struct View {
    Vec3 origin, forward;
};

enum class Aim { Prop, Wall, Miss };

// Views 2 m from a booth's prop: from the side (nothing between), from behind its wall, or
// from the side turned away from everything.
std::vector<View> Views(const std::vector<Vec3>& booths, Aim aim) {
    std::vector<View> v;
    for (const Vec3& p : booths) {
        switch (aim) {
            case Aim::Prop: v.push_back({p + Vec3(2, 0.6f, 0), glm::normalize(Vec3(-2, -0.6f, 0))}); break;
            case Aim::Wall: v.push_back({p + Vec3(0, 0.6f, -2), glm::normalize(Vec3(0, -0.6f, 2))}); break;
            case Aim::Miss: v.push_back({p + Vec3(2, 0.6f, 0), glm::normalize(Vec3(1, 0.2f, 1))}); break;
        }
    }
    return v;
}

// One frame of the look-at detector: a 0.2 m sphere over 4 m against the prop layer, then, on
// a hit, a ray against the obstacle layer up to 0.5 m short of the prop. The views look at a
// prop, at a prop behind a wall, or at nothing; the statics around make up `range(0)`
// colliders in all (with the booths).
void LookAt(benchmark::State& state, Aim aim) {
    Level level;
    level.Floor(100, 80);
    const int booths = 64;
    level.Statics(std::max(0, int(state.range(0)) - 2 * booths - 1));
    const std::vector<View> views = Views(level.Booths(booths), aim);
    Physics& physics = level.physics();
    for (int i = 0; i < 50; ++i) level.Step();  // as in play: the broadphase has settled its trees
    const LayerMask props = LayerMaskOf({kPropLayer}), obstacles = LayerMaskOf({kObstacleLayer});
    size_t i = 0, props_hit = 0, walls_hit = 0;
    for (auto _ : state) {
        const View& v = views[i++ % views.size()];
        auto hit = physics.SphereCast(v.origin, 0.2f, v.forward, 4, props);
        if (hit) {
            ++props_hit;
            const float reach = glm::length(hit->transform()->position() - v.origin) - 0.5f;
            auto wall = physics.Raycast(v.origin, v.forward, reach, obstacles);
            walls_hit += wall ? 1 : 0;
            benchmark::DoNotOptimize(wall);
        }
    }
    const size_t frames = size_t(state.iterations());
    switch (aim) {
        case Aim::Prop: bench::Require(props_hit == frames && walls_hit == 0, "every view sees its prop, no wall"); break;
        case Aim::Wall: bench::Require(props_hit == frames && walls_hit == frames, "every view finds the wall"); break;
        case Aim::Miss: bench::Require(props_hit == 0, "no view hits a prop"); break;
    }
    state.counters["colliders"] = double(physics.colliderCount());
    state.counters["props/frame"] = double(props_hit) / double(frames);
    state.counters["walls/frame"] = double(walls_hit) / double(frames);
}
void BM_LookAtProp(benchmark::State& state) { LookAt(state, Aim::Prop); }
void BM_LookAtPropBehindWall(benchmark::State& state) { LookAt(state, Aim::Wall); }
void BM_LookAtNothing(benchmark::State& state) { LookAt(state, Aim::Miss); }
BENCHMARK(BM_LookAtProp)->Arg(500)->Arg(2000);
BENCHMARK(BM_LookAtPropBehindWall)->Arg(500)->Arg(2000);
BENCHMARK(BM_LookAtNothing)->Arg(500)->Arg(2000);

// A fixed step: sync, simulate, write back, triggers. `awake` keeps every body simulating (as
// if the scene were always in motion); otherwise the bodies have fallen, settled and gone to
// sleep before the timing starts, as they would in play.
void FixedStep(benchmark::State& state, bool awake) {
    Level level;
    level.Floor(100, 80);
    level.Statics(int(state.range(0)));
    level.Bodies(50, 20, !awake);
    const int bodies = int(level.bodies.size());
    if (awake) {
        for (int i = 0; i < 50; ++i) level.Step();  // falling and first contacts done
    } else {
        for (int i = 0; i < 3000 && level.Sleeping() < bodies; ++i) level.Step();
        bench::Require(level.Sleeping() == bodies,
                       "every body settled before the timing (" + std::to_string(level.Sleeping()) + " of " +
                           std::to_string(bodies) + ")");
    }
    const std::uint64_t before = level.world->fixedStepCount();
    for (auto _ : state) {
        if (awake)
            for (Rigidbody* rb : level.bodies) rb->WakeUp();
        level.Step();
    }
    bench::Require(level.world->fixedStepCount() - before == std::uint64_t(state.iterations()), "one fixed step a frame");
    if (awake) bench::Require(level.Sleeping() == 0, "every body simulated");
    else bench::Require(level.Sleeping() == bodies, "the bodies stayed asleep");
    state.counters["colliders"] = double(level.physics().colliderCount());
    state.counters["bodies"] = double(bodies);
}
void BM_FixedStepAwake(benchmark::State& state) { FixedStep(state, true); }
void BM_FixedStepSettled(benchmark::State& state) { FixedStep(state, false); }
BENCHMARK(BM_FixedStepAwake)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStepSettled)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The synchronisation alone with nothing moved: what standing still costs per collider.
void BM_SyncUnchanged(benchmark::State& state) {
    Level level;
    level.Floor(100, 80);
    level.Statics(int(state.range(0)));
    level.physics().SyncTransforms();
    for (auto _ : state) level.physics().SyncTransforms();
    bench::Require(level.physics().colliderCount() == size_t(state.range(0)) + 1, "every collider registered");
}
BENCHMARK(BM_SyncUnchanged)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Statics made by code (their fields set just after AddComponent, so the first sync reshapes
// them) and brought into the physics world by one sync, beside 1,000 made the same way in turns:
// `per_collider_vs_1k` shows whether that stays linear.
void BM_StaticsMadeByCode(benchmark::State& state) {
    const int count = int(state.range(0));
    auto make = [](int n, bool check) {
        Level level;
        level.Statics(n);
        const double s = bench::Seconds([&] { level.physics().SyncTransforms(); });
        if (check) {
            bench::Require(level.physics().colliderCount() == size_t(n), "every collider registered");
            bench::Require(level.physics().OverlapSphere({0, 0, 0}, 200).size() == size_t(n), "queries find every collider");
        }
        return s;
    };
    double seconds = 0, baseline = 0;
    bool first = true;
    for (auto _ : state) {
        const double s = make(count, first);
        state.SetIterationTime(s);
        seconds += s;
        baseline += make(1000, first);
        first = false;
    }
    const double n = double(state.iterations());
    state.counters["us_per_collider"] = seconds / n / count * 1e6;
    state.counters["x1k_us_per_collider"] = baseline / n / 1000 * 1e6;
    state.counters["per_collider_vs_1k"] = (seconds / count) / (baseline / 1000);
}
BENCHMARK(BM_StaticsMadeByCode)->Arg(1000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A world's physics start-up (Bullet's world, dispatcher, broadphase and solver), beside the
// start-up of the world alone, timed in turns.
void BM_PhysicsStartup(benchmark::State& state) {
    TypeRegistry types;
    registerPhysicsTypes(types);
    double physicsSeconds = 0, worldSeconds = 0;
    for (auto _ : state) {
        worldSeconds += bench::Seconds([&] { World w(types, 7); });
        physicsSeconds += bench::Seconds([&] {
            World w(types, 7);
            bench::Require(w.get<Physics>().colliderCount() == 0, "a physics world made");
        });
    }
    const double n = double(state.iterations());
    state.counters["startup_us"] = (physicsSeconds - worldSeconds) / n * 1e6;
    state.counters["world_us"] = worldSeconds / n * 1e6;
    state.counters["vs_world"] = physicsSeconds / std::max(worldSeconds, 1e-12);
}
BENCHMARK(BM_PhysicsStartup)->Unit(benchmark::kMicrosecond);

}  // namespace
