// The camera brain per frame with 100 virtual cameras. Goal: together with 1,000 running
// tweens, under 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_types.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#if __has_include("engine/anim/tweens.h")
#include "engine/anim/tweens.h"
#define DH_BENCH_TWEENS 1
#endif

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const TypeRegistry& Types() {
    static TypeRegistry types = [] {
        TypeRegistry t;
        registerCameraTypes(t);
        return t;
    }();
    return types;
}

// 100 cameras, each following its own moving target and looking at a shared point; a brain
// that blends (ease in-out, 0.5 s) to a new best camera every 20 frames, so it is nearly
// always mid-blend, the costlier case.
struct Rig {
    explicit Rig(World& world) {
        GameObject& main = world.CreateObject("Main Camera");
        main.transform().SetPosition(start);
        brain = main.AddComponent<CameraBrain>();
        brain->defaultBlend = {BlendStyle::EaseInOut, 0.5f};
        GameObject& focus = world.CreateObject("Focus");
        for (int i = 0; i < 100; ++i) {
            GameObject& target = world.CreateObject("Target" + std::to_string(i));
            target.transform().SetPosition({float(i), 1, 0});
            targets.push_back(&target.transform());
            GameObject& go = world.CreateObject("Cam" + std::to_string(i));
            auto* cam = go.AddComponent<VirtualCamera>();
            cam->priority = i % 7;
            cam->follow = &target.transform();
            cam->followOffset = {0, 2, -4};
            cam->lookAt = &focus.transform();
            cams.push_back(cam);
        }
    }
    // The brain shows one of the cameras, and moved its object there.
    void Check() const {
        bench::Require(brain->activeVirtualCamera() != nullptr, "the brain shows a camera");
        bench::Require(brain->transform().position() != start, "the brain moved the main camera");
    }
    // What game code does between frames: targets move, and now and then a shot is raised.
    void Drive(int frame) {
        Transform* t = targets[size_t(frame) % targets.size()];
        t->SetPosition(t->position() + Vec3(0, 0, 0.01f));
        if (frame % 20 == 0) cams[size_t(frame / 20) % cams.size()]->priority = ++top;
    }
    CameraBrain* brain = nullptr;
    std::vector<VirtualCamera*> cams;
    std::vector<Transform*> targets;
    int top = 100;
    Vec3 start{0, -50, 0};
};

// The brain's own step alone.
void BM_Brain100Cameras_Step(benchmark::State& state) {
    World world(Types(), 1);
    Rig rig(world);
    rig.brain->updateMethod = CameraUpdateMethod::ManualUpdate;
    world.Step(kFrame);
    int frame = 0;
    for (auto _ : state) {
        rig.Drive(++frame);
        rig.brain->Step(kFrame);
    }
    rig.Check();
}
BENCHMARK(BM_Brain100Cameras_Step)->Unit(benchmark::kMicrosecond);

// A whole frame of a world whose only work is the cameras and the brain.
void BM_Brain100Cameras_WorldStep(benchmark::State& state) {
    World world(Types(), 1);
    Rig rig(world);
    int frame = 0;
    for (auto _ : state) {
        rig.Drive(++frame);
        world.Step(kFrame);
    }
    rig.Check();
}
BENCHMARK(BM_Brain100Cameras_WorldStep)->Unit(benchmark::kMicrosecond);

#ifdef DH_BENCH_TWEENS
// The goal's frame: 100 cameras and a brain plus 1,000 endless tweens.
void BM_Brain100Cameras_Tweens1000_WorldStep(benchmark::State& state) {
    World world(Types(), 1);
    Rig rig(world);
    Tweens& tweens = world.get<Tweens>();
    for (int i = 0; i < 1000; ++i) {
        Transform& t = world.CreateObject("T" + std::to_string(i)).transform();
        if (i % 2) tweens.Move(t, {float(i), 1, 0}, 1.0f + 0.001f * float(i)).SetLoops(-1, LoopType::Yoyo);
        else tweens.LocalRotate(t, {0, 170, 0}, 1.3f).SetLoops(-1, LoopType::Yoyo);
    }
    int frame = 0;
    for (auto _ : state) {
        rig.Drive(++frame);
        world.Step(kFrame);
    }
    rig.Check();
}
BENCHMARK(BM_Brain100Cameras_Tweens1000_WorldStep)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
