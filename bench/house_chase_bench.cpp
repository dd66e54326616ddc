// A headless frame of the gameplay scene with the house loaded, during a chase: the antagonist
// active and hunting the player, who walks away from her down the hall (and is led back to
// its west end, with her behind him, each time he reaches the east end). The baseline is the
// same scenes in a second world, frame for frame beside it: the player standing in the hall,
// the antagonist idle in it. Goal: under 0.3 ms per chase frame. It fails when no frame ran,
// when she did not move or lost the chase, or when the standing player moved.
#include <glm/geometric.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/darkhouse/boot.h"
#include "bench_support.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_types.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_character.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
// The hall runs along z 7.5 from x 0 to 20; he walks east from kStartX, she follows kLead behind.
constexpr float kHallZ = 7.5f, kStartX = 4.5f, kTurnX = 18.5f, kLead = 3.0f;

struct Game {
    std::unique_ptr<World> world;
    Transform* player = nullptr;
    GameObject* vessa = nullptr;
    game::AiCharacter* ai = nullptr;

    Game() {
        darkhouse::BootOptions options;
        options.seed = 7;
        options.scenes = fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
        options.assets = fs::path(DARKHOUSE_SOURCE_DIR) / "assets";
        world = darkhouse::Boot(options);
        LoadResult r = world->scenes().LoadScene("Controller");
        if (!r) {
            for (const auto& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
            bench::Require(false, "the gameplay scene loads");
        }
        // The environment loader adds the house in the background, then starts level 1.
        for (int i = 0; i < 600 && !Ready(); ++i) world->Step(kFrame);
        bench::Require(Ready(), "the house loaded and the world is on within 10 s");
        // The level starts twice (the loader, then the activity manager); let both settle.
        for (int i = 0; i < 120; ++i) world->Step(kFrame);
        GameObject* p = world->FindPath("Player");
        vessa = world->FindPath("World/Vessa");
        bench::Require(p && vessa, "the scene has Player and World/Vessa");
        player = &p->transform();
        ai = vessa->GetComponent<game::AiCharacter>();
        bench::Require(ai && ai->KillingDistance > 0, "World/Vessa has her AI");
    }

    bool Ready() const {
        GameObject* w = world->FindPath("World");
        return world->scenes().Find("House") && !world->scenes().loading() && w && w->activeInHierarchy();
    }

    // He stands at x facing east; she stands behind him, idle, and is told of him when `hunt`.
    void Place(float x, bool hunt) {
        player->SetPositionAndRotation({x, 1, kHallZ}, math::Euler(0, 90, 0));
        vessa->transform().SetPositionAndRotation({x - kLead, 0, kHallZ}, math::Euler(0, 90, 0));
        vessa->SetActive(true);
        if (NavMeshAgent* agent = vessa->GetComponent<NavMeshAgent>()) agent->Warp({x - kLead, 0, kHallZ});
        if (hunt) ai->DetectPlayer();
        else ai->ChangeState(game::AIState::Idle);
    }
};

void BM_HouseChaseFrame(benchmark::State& state) {
    Game chase, still;
    chase.Place(kStartX, true);
    still.Place(kStartX + 6, false);
    for (int i = 0; i < 3; ++i) chase.world->Step(kFrame), still.world->Step(kFrame);
    const Vec3 stillAt = still.player->position();

    double seconds = 0, baseline = 0, herPath = 0;
    long frames = 0, chasing = 0, laps = 0;
    Vec3 herLast = chase.vessa->transform().position();
    for (auto _ : state) {
        if (chase.player->position().x > kTurnX) {
            chase.Place(kStartX, true);
            herLast = chase.vessa->transform().position();
            ++laps;
        }
        chase.world->get<Input>().SetAxisOverride(axis::kVertical, 1);
        seconds += bench::Seconds([&] { chase.world->Step(kFrame); });
        baseline += bench::Seconds([&] { still.world->Step(kFrame); });
        const Vec3 her = chase.vessa->transform().position();
        herPath += double(glm::length(her - herLast));
        herLast = her;
        chasing += chase.ai->currentState == game::AIState::Chasing ? 1 : 0;
        ++frames;
    }
    bench::Require(frames > 0, "frames ran");
    // She walks at up to 2.2 m/s once she has sped up; a tenth of that is plenty of margin.
    bench::Require(frames < 30 || herPath > 0.2 * frames * kFrame, "she moved after the player");
    bench::Require(chasing == frames, "she chased in every frame (she never reached him)");
    bench::Require(glm::length(still.player->position() - stillAt) < 1e-3f, "the baseline player stood still");
    bench::Require(still.ai->currentState == game::AIState::Idle, "the baseline antagonist stayed idle");
    const double n = double(frames);
    state.counters["frame_us"] = seconds / n * 1e6;
    state.counters["idle_frame_us"] = baseline / n * 1e6;
    state.counters["ratio"] = seconds / baseline;
    state.counters["her_m/s"] = herPath / (n * kFrame);
    state.counters["laps"] = double(laps);
}
BENCHMARK(BM_HouseChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
