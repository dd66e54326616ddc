// A frame of play in the room fixture with its props copied 1, 10, 100, 300 and 1,000 times
// (the copies stand in rows behind the room, still), the player standing, or walking to and
// fro while looking at the lighter. Each run steps a single room beside the copies, frame for
// frame, so `vs_x1` is what the copies cost as a ratio, on the same machine at the same time.
// The time per iteration is the two frames together; `frame_us` is the copies' frame alone.
#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_types.h"
#include "engine/physics/physics.h"
#include "engine/register_engine_types.h"
#include "game/interaction/pick.h"
#include "engine/ui/button.h"
#include "game/register_game_types.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

const TypeRegistry& Types() {
    static const TypeRegistry* types = [] {
        auto* t = new TypeRegistry();
        registerEngineTypes(*t);
        game::registerGameTypes(*t);
        return t;
    }();
    return *types;
}

enum class Mode { Standing, Walking };

struct Room {
    std::unique_ptr<World> world;
    Transform* player = nullptr;
    game::Pick* pick = nullptr;
    int copies = 1;
    float direction = 1;

    explicit Room(int n) : world(std::make_unique<World>(Types(), 7)), copies(n) {
        world->scenes().SetFolder(fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "room");
        bench::Require(bool(world->scenes().LoadScene("Room")), "the room fixture loads");
        Scene& scene = world->scenes().active();
        GameObject* props = scene.FindRoot("Props");
        GameObject* playerObject = scene.FindRoot("Player");
        bench::Require(props && playerObject, "the room has its props and player");
        player = &playerObject->transform();
        pick = playerObject->GetComponent<game::Pick>();
        bench::Require(pick != nullptr, "the player has its look-at detector");
        // Copies in rows of 30, 30 m apart across and 12 m deep, from 20 m behind the room.
        for (int i = 1; i < n; ++i) {
            GameObject* copy = world->Instantiate(*props);
            bench::Require(copy != nullptr, "a copy of the props");
            copy->transform().SetPosition({float(i % 30) * 30 - 435, 0, 20 + float(i / 30) * 12});
        }
        for (int i = 0; i < 120; ++i) world->Step(1.0f / 60);  // starts done, player on the floor
    }

    // The detector has bound the action button to a prop this frame.
    bool LooksAtProp() const { return pick->ActionBtn && pick->ActionBtn->gameObject().activeSelf(); }

    void Frame(Mode mode) {
        if (mode == Mode::Walking) {
            // To and fro between 1 m behind the start and 0.5 m ahead, the lighter ahead in view.
            const float z = player->position().z;
            if (z > 0.5f) direction = -1;
            if (z < -1.0f) direction = 1;
            world->get<Input>().SetAxisOverride(axis::kVertical, direction);
        }
        world->Step(1.0f / 60);
    }
};

void Play(benchmark::State& state, Mode mode) {
    Room room(int(state.range(0)));
    Room single(1);
    const Vec3 start = room.player->position();
    double travelled = 0;
    int looking = 0;
    Vec3 last = start;
    // The two rooms take turns frame by frame, so both see the same machine at the same time.
    double seconds = 0, baseline = 0;
    for (auto _ : state) {
        seconds += bench::Seconds([&] { room.Frame(mode); });
        baseline += bench::Seconds([&] { single.Frame(mode); });
        const Vec3 p = room.player->position();
        travelled += double(glm::length(p - last));
        last = p;
        looking += room.LooksAtProp() && single.LooksAtProp() ? 1 : 0;
    }
    const auto frames = double(state.iterations());
    bench::Require(frames > 0, "frames run");
    if (mode == Mode::Standing) {
        bench::Require(glm::length(room.player->position() - start) < 1e-3f, "the player stood still");
    } else {
        bench::Require(frames < 30 || travelled > 0.5 * frames / 60, "the player walked");
    }
    bench::Require(looking == int(frames), "the players looked at the lighter in every frame");
    state.counters["colliders"] = double(room.world->get<Physics>().colliderCount());
    state.counters["frame_us"] = seconds / frames * 1e6;
    state.counters["x1_frame_us"] = baseline / frames * 1e6;
    state.counters["vs_x1"] = seconds / baseline;
}

void BM_RoomStanding(benchmark::State& state) { Play(state, Mode::Standing); }
void BM_RoomWalkingAndLooking(benchmark::State& state) { Play(state, Mode::Walking); }
BENCHMARK(BM_RoomStanding)->Arg(1)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomWalkingAndLooking)->Arg(1)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
