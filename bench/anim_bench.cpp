// Tweens and animators per frame. Goal: 1,000 running tweens (with 100 virtual cameras,
// benched by the camera module) under 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/anim_types.h"
#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 1,000 endless tweens on 1,000 root objects: world and local moves, local rotations, scales.
void StartTweens(World& world, int count) {
    Tweens& tweens = world.get<Tweens>();
    for (int i = 0; i < count; ++i) {
        Transform& t = world.CreateObject("T" + std::to_string(i)).transform();
        const float f = float(i);
        // For a count of 1,000 each case gets 250 objects. Every tween loops without end (-1),
        // which is what lets the callers require an active count of exactly 1,000 after any number
        // of frames.
        switch (i % 4) {
            // Durations grow from 1 s at T0 to 1.996 s at T996, so these moves drift apart instead
            // of all turning round in the same frame.
            case 0: tweens.Move(t, {f, 1, 0}, 1.0f + 0.001f * f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: tweens.LocalMove(t, {0, f, 1}, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
            case 2: tweens.LocalRotate(t, {0, 170, 0}, 1.3f).SetLoops(-1, LoopType::Yoyo); break;
            default: tweens.Scale(t, 2.0f, 0.9f).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack); break;
        }
    }
}

// The tween update alone (the animation stage's tween pass).
void BM_Tweens1000_Update(benchmark::State& state) {
    TypeRegistry types;
    World world(types, 1);
    StartTweens(world, 1000);
    world.Step(kFrame);
    Tweens& tweens = world.get<Tweens>();
    // The check needs a root whose tween changes its position. T0 qualifies, as case 0 moves it to
    // {0, 1, 0}; a rotation or scale tween would leave the position as it was.
    const Vec3 before = world.scenes().active().roots().front()->transform().position();
    // Calls the tween stage directly, so the rest of World::Step stays out of the figure.
    for (auto _ : state) tweens.OnStage(Stage::Animate);
    bench::Require(tweens.activeCount() == 1000, "1,000 tweens running");
    bench::Require(world.scenes().active().roots().front()->transform().position() != before, "the tweens moved things");
    state.counters["tweens"] = tweens.activeCount();
}
BENCHMARK(BM_Tweens1000_Update)->Unit(benchmark::kMicrosecond);

// A whole frame of a world whose only work is the 1,000 tweens.
void BM_Tweens1000_WorldStep(benchmark::State& state) {
    TypeRegistry types;
    World world(types, 1);
    StartTweens(world, 1000);
    const Vec3 before = world.scenes().active().roots().front()->transform().position();
    for (auto _ : state) world.Step(kFrame);
    bench::Require(world.get<Tweens>().activeCount() == 1000, "1,000 tweens running");
    bench::Require(world.scenes().active().roots().front()->transform().position() != before, "the tweens moved things");
}
BENCHMARK(BM_Tweens1000_WorldStep)->Unit(benchmark::kMicrosecond);

// Short tweens made and ended every frame (a burst of coins): 100 new 0.1 s tweens a frame.
void BM_TweenChurn100PerFrame(benchmark::State& state) {
    TypeRegistry types;
    World world(types, 1);
    std::vector<Transform*> coins;
    for (int i = 0; i < 100; ++i) coins.push_back(&world.CreateObject("Coin").transform());
    Tweens& tweens = world.get<Tweens>();
    for (auto _ : state) {
        // Each 0.1 s tween spans about six frames, so new moves start on a coin before its earlier
        // ones are due to end. The callback runs in a later step, so it copies the pointer c; the
        // Tweens it refers to belongs to the world, which outlives the loop.
        for (Transform* c : coins) tweens.Move(*c, {0, 5, 0}, 0.1f).OnComplete([c, &tweens] { tweens.Scale(*c, 0.0f, 0.1f); });
        world.Step(kFrame);
    }
    // The last iteration alone accounts for 100, since its tweens have run for just one frame of
    // their 0.1 s.
    bench::Require(tweens.activeCount() >= 100, "the burst's tweens running");
    bench::Require(coins.front()->position() != Vec3(0), "the coins moved");
    state.counters["live"] = tweens.activeCount();
}
BENCHMARK(BM_TweenChurn100PerFrame)->Unit(benchmark::kMicrosecond);

// 100 animators with a few states, a bool-driven transition and a looping event-free state.
void BM_Animators100_WorldStep(benchmark::State& state) {
    TypeRegistry types;
    registerAnimTypes(types);
    World world(types, 1);
    AnimatorController c;
    c.states = {{"Idle", 1, 1, true, ""}, {"Walk", 0.8f, 1, true, ""}};
    c.parameters = {{"Detect", AnimatorParameterType::Bool, 0}};
    // The two transitions test the same bool in opposite senses, so setting Detect leads to Walk
    // and clearing it leads back to Idle.
    c.transitions = {{"Idle", "Walk", {{"Detect", AnimatorConditionMode::If, 0}}, 0.25f, -1},
                     {"Walk", "Idle", {{"Detect", AnimatorConditionMode::IfNot, 0}}, 0.25f, -1}};
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        Animator* a = world.CreateObject("A").AddComponent<Animator>();
        // The controller goes in before Rebind is called; keep this order.
        a->controller = c;
        a->Rebind();
        animators.push_back(a);
    }
    int frame = 0, walking = 0;
    for (auto _ : state) {
        // Flips Detect every 30 frames, half a second of world time: frame 30 gives 1 % 2, true;
        // frame 60 gives 2 % 2, false; frame 90 true again.
        if (++frame % 30 == 0)
            for (Animator* a : animators) a->SetBool("Detect", (frame / 30) % 2 == 1);
        world.Step(kFrame);
        walking += animators.front()->IsInState("Walk") ? 1 : 0;
    }
    // Runs shorter than 60 frames are let through, because Detect has not yet been set and cleared
    // again. The library may call this function with very few iterations while it settles on a
    // count. In longer runs the first animator must have spent some frames in Walk, but not all.
    bench::Require(frame < 60 || (walking > 0 && walking < frame), "the animators went to Walk and back");
}
BENCHMARK(BM_Animators100_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
