// The antagonist's chase and the light manager's blinking, each beside a baseline measured in
// the same run (reported as a ratio), and each failing when it did not do the work it names.
//
// Chase: one physics step of the antagonist on the house navmesh (her state machine with the
// repath to the player's position, then her agent's movement), against one bare path query
// between the same two points. Goal: under 20 us per step.
// Blink: a frame of a world whose light manager blinks 20 lights, less the same frame with no
// blink running. Goal: under 5 us per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "apps/darkhouse/boot.h"
#include "engine/audio/audio.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_character.h"
#include "game/sound_light/light_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Box(const std::string& name, engine::Vec3 at, engine::Vec3 size, bool obstacle) {
    auto v = [](engine::Vec3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    return R"({ "name": ")" + name + R"(", "transform": { "position": )" + v(at) +
           R"( }, "components": [ { "type": "NavMeshSource", )" + (obstacle ? R"("area": "Obstacle", )" : "") +
           R"("size": )" + v(size) + " } ] }";
}

// The house of the encounter fixture: hall and living room joined by a doorway, a sofa across
// the living room, a table in the hall, her room's alcove.
std::string HouseScene() {
    std::string o;
    o += Box("Floor", {0, -0.5f, 0}, {20, 1, 12}, false);
    o += "," + Box("N", {0, 1.5f, 6}, {20, 3, 0.2f}, true) + "," + Box("S", {0, 1.5f, -6}, {20, 3, 0.2f}, true);
    o += "," + Box("W", {-10, 1.5f, 0}, {0.2f, 3, 12}, true) + "," + Box("E", {10, 1.5f, 0}, {0.2f, 3, 12}, true);
    o += "," + Box("HS", {-2, 1.5f, -3.5f}, {0.2f, 3, 5}, true) + "," + Box("HN", {-2, 1.5f, 3.5f}, {0.2f, 3, 5}, true);
    o +=
        "," + Box("VW", {6, 1.5f, 4.5f}, {0.2f, 3, 3}, true) + "," + Box("VA", {6.75f, 1.5f, 3}, {1.5f, 3, 0.2f}, true);
    o += "," + Box("VB", {9.25f, 1.5f, 3}, {1.5f, 3, 0.2f}, true);
    o += "," + Box("Sofa", {4, 0.5f, 0}, {1.5f, 1, 6}, true) + "," +
         Box("Table", {-6, 0.4f, 3.5f}, {2, 0.8f, 1.2f}, true);
    return R"({ "scene": "House", "objects": [ )" + o + R"(,
      { "name": "Player", "tag": "Player", "transform": { "position": [-6, 1, -2] } },
      { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" }, "AI_Vessa": { "ref": "Vessa" } } ] },
      { "name": "Vessa", "transform": { "position": [8, 0, 4.5] }, "components": [
          { "type": "NavMeshAgent" }, { "type": "Animator", "controller": { "defaultState": "IdleAttack",
              "states": [ "IdleAttack", "Walk", "Dead" ],
              "parameters": [ { "name": "Kill", "type": "Trigger" }, { "name": "Detect", "type": "Bool" },
                              { "name": "Killing", "type": "Bool" } ] } },
          { "type": "AiCharacter", "KillingDistance": 0.5 } ] } ] })";
}

// Where the player stands in turn: either side of the sofa, the hall, her room's door.
const engine::Vec3 kSpots[] = {{1.5f, 1, 0}, {-6, 1, -2}, {7, 1, -4}, {-8, 1, 4.5f}, {8, 1, 2}};

void BM_AntagonistChaseStep(benchmark::State& state) {
    engine::World world(darkhouse::GameTypes(), 1);
    auto r = world.scenes().LoadSceneFromText(HouseScene(), "house.json");
    if (!r.scene) {
        state.SkipWithError("the house did not load");
        return;
    }
    world.Run(2, 0.02f);
    engine::NavMesh& mesh = world.get<engine::NavMesh>();
    engine::Transform& player = world.FindPath("Player")->transform();
    engine::Transform& her = world.FindPath("Vessa")->transform();
    auto* ai = world.FindPath("Vessa")->GetComponent<game::AiCharacter>();
    engine::NavMeshAgent* agent = ai->agent();
    if (!mesh.built() || !agent) {
        state.SkipWithError("no navmesh or no agent");
        return;
    }
    ai->DetectPlayer();

    // The player moves on to the next spot every 50 steps, or when she gets close.
    size_t spot = 0, steps = 0;
    auto movePlayer = [&] {
        if (steps % 50 == 0 || glm::distance(her.position(), player.position()) < 1.5f) {
            spot = (spot + 1) % (sizeof kSpots / sizeof *kSpots);
            player.SetPosition(kSpots[spot]);
        }
        ++steps;
    };

    // Baseline: one path query from where she stands to the player, over the same course.
    std::vector<engine::Vec3> corners;
    const int kBaseline = 2000;
    double baselineSeconds = 0;
    for (int i = 0; i < kBaseline; ++i) {
        movePlayer();
        const auto t0 = Clock::now();
        mesh.CalculatePath(her.position(), player.position(), corners);
        baselineSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(corners.data());
        // Walk her along, so the queries start where the chase would.
        ai->FixedUpdate();
        agent->Step(mesh, 0.02f);
    }

    size_t repaths = 0, lost = 0;
    double moved = 0;
    double chaseSeconds = 0;
    for (auto _ : state) {
        movePlayer();
        const engine::Vec3 before = her.position();
        const auto t0 = Clock::now();
        ai->FixedUpdate();
        agent->Step(mesh, 0.02f);
        chaseSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        moved += glm::distance(before, her.position());
        if (agent->hasPath() && glm::distance(agent->destination(), player.position()) < 1.5f) ++repaths;
        if (ai->currentState != game::AIState::Chasing) {
            ++lost;
            ai->DetectPlayer();
        }
    }
    const double n = double(state.iterations());
    const double stepUs = chaseSeconds / n * 1e6, baseUs = baselineSeconds / kBaseline * 1e6;
    state.counters["step_us"] = stepUs;
    state.counters["path_query_us"] = baseUs;
    state.counters["ratio"] = stepUs / baseUs;
    state.counters["repaths/step"] = double(repaths) / n;
    state.counters["m/step"] = moved / n;
    if (double(repaths) < 0.9 * n || moved <= 0.01 * n || double(lost) > 0.1 * n)
        state.SkipWithError("the chase did not renew her path or move her");
}
BENCHMARK(BM_AntagonistChaseStep)->Unit(benchmark::kMicrosecond);

std::string LightsScene(int n) {
    std::string objects, refs;
    for (int i = 0; i < n; ++i) {
        const std::string name = "L" + std::to_string(i);
        objects += R"({ "name": ")" + name + R"(", "components": [ { "type": "Light" } ] }, )";
        refs += std::string(i ? ", " : "") + R"({ "ref": ")" + name + R"(" })";
    }
    return R"({ "scene": "Lights", "objects": [ )" + objects + R"(
      { "name": "Audio", "components": [ { "type": "AudioManager", "LightSource": { "ref": "Audio/Light" },
          "sounds": [ { "soundID": "LightBlink", "audioClip": "LightBlink" } ] } ],
        "children": [ { "name": "Light", "components": [ { "type": "AudioSource" } ] } ] },
      { "name": "Manager", "components": [ { "type": "LightManager", "Lights": [ )" +
           refs + " ] } ] } ] }";
}

void BM_LightManagerBlink20(benchmark::State& state) {
    constexpr int kLights = 20;
    constexpr float kFrame = 1.0f / 60.0f;
    engine::World world(darkhouse::GameTypes(), 1);
    world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate("LightBlink", 0.3));
    auto r = world.scenes().LoadSceneFromText(LightsScene(kLights), "lights.json");
    if (!r.scene) {
        state.SkipWithError("the lights did not load");
        return;
    }
    world.Run(2, kFrame);
    auto* lights = world.FindPath("Manager")->GetComponent<game::LightManager>();

    // Baseline: the same world's frame with nothing blinking.
    const int kBaseline = 3000;
    const auto b0 = Clock::now();
    world.Run(kBaseline, kFrame);
    const double baseUs = std::chrono::duration<double>(Clock::now() - b0).count() / kBaseline * 1e6;

    // Staggered intervals, so flips land on different frames; long enough never to end.
    for (int i = 0; i < kLights; ++i) lights->LightBlinking(i, 0.05f + 0.01f * float(i), 1e7f);
    std::vector<bool> was(kLights);
    for (int i = 0; i < kLights; ++i) was[size_t(i)] = lights->Lights[size_t(i)]->activeSelf();
    size_t flips = 0;
    double blinkSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Run(1, kFrame);
        blinkSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        for (int i = 0; i < kLights; ++i) {
            const bool on = lights->Lights[size_t(i)]->activeSelf();
            if (on != was[size_t(i)]) ++flips, was[size_t(i)] = on;
        }
    }
    const double n = double(state.iterations());
    const double frameUs = blinkSeconds / n * 1e6;
    state.counters["frame_us"] = frameUs;
    state.counters["idle_frame_us"] = baseUs;
    state.counters["blink_us/frame"] = frameUs - baseUs;
    state.counters["ratio"] = frameUs / baseUs;
    state.counters["flips/frame"] = double(flips) / n;
    // Each light flips once per interval: about kFrame / interval flips per frame each.
    double due = 0;
    for (int i = 0; i < kLights; ++i) due += n * kFrame / (0.05 + 0.01 * i);
    if (!lights->BlinkOff || double(flips) < 0.8 * due - double(kLights))
        state.SkipWithError(("the lights did not blink: " + std::to_string(flips) + " flips in " + std::to_string(n) +
                             " frames, BlinkOff " + std::to_string(lights->BlinkOff))
                                .c_str());
}
BENCHMARK(BM_LightManagerBlink20)->Unit(benchmark::kMicrosecond);

}  // namespace
