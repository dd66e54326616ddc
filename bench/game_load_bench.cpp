// Loading the game headless through the boot path: "ToonGameplay" at once, then the frames until
// its environment loader has added "House" in the background and the level has started, as
// the level selection's load does. Beside it, in the same run and on a fresh world each time,
// the splash loaded and stepped once (the smallest scene the game loads), so `vs_splash` is
// the ratio of the two. Goal: `load_ms` under 150.
//
// Each load is checked: both scenes hold every object their files describe (prefabs expanded;
// objects that remove themselves on creation, like the authoring camera, left out), and the
// house's navigation mesh leads from the entrance into every room.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/darkhouse/boot.h"
#include "bench_support.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 600;  // the house must be in within 10 s of game time

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    bench::Require(bool(in), "read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

bool RemovesItself(const json& desc) {
    if (!desc.contains("components")) return false;
    for (const auto& c : desc["components"])
        if (c.value("type", "") == "DestroyCamera") return true;
    return false;
}

// The objects one object description makes, its children and prefab included.
int CountObjects(const json& desc, const fs::path& scenes) {
    if (RemovesItself(desc)) return 0;
    int n = 0;
    if (desc.contains("prefab")) n = CountObjects(ReadJson(scenes / desc["prefab"].get<std::string>()), scenes);
    else n = 1;
    if (desc.contains("children"))
        for (const auto& c : desc["children"]) n += CountObjects(c, scenes);
    return n;
}

int CountFile(const std::string& scene, const fs::path& scenes) {
    const json doc = ReadJson(scenes / (scene + ".json"));
    int n = 0;
    for (const auto& o : doc["objects"]) n += CountObjects(o, scenes);
    return n;
}

int CountLoaded(const engine::GameObject& go) {
    int n = 1;
    for (const auto& c : go.children()) n += CountLoaded(*c);
    return n;
}

int CountLoaded(const engine::Scene* scene) {
    int n = 0;
    if (scene)
        for (const auto& r : scene->roots()) n += CountLoaded(*r);
    return n;
}

std::unique_ptr<engine::World> BootWorld() {
    darkhouse::BootOptions options;
    options.seed = 1;
    options.scenes = darkhouse::GameScenes();
    options.assets = darkhouse::GameAssets();
    return darkhouse::Boot(options);
}

struct Expected {
    fs::path scenes = darkhouse::GameScenes();
    int gameplay = CountFile("ToonGameplay", scenes);
    int house = CountFile("House", scenes);
};

// Loads the gameplay scene and steps until the house is live and the level has had its frame;
// returns the frames stepped.
int LoadGame(engine::World& w, const Expected& expected) {
    bench::Require(bool(w.scenes().LoadScene("ToonGameplay")), "ToonGameplay loads");
    bench::Require(CountLoaded(w.scenes().Find("ToonGameplay")) == expected.gameplay,
                   "ToonGameplay holds its files' " + std::to_string(expected.gameplay) + " objects");
    int frames = 0;
    engine::Scene* house = nullptr;
    while (!(house && house->live()) && frames < kMaxFrames) {
        w.Step(kFrame);
        ++frames;
        house = w.scenes().Find("House");
    }
    bench::Require(house && house->live(), "the environment loader adds House");
    w.Step(kFrame);  // the loader starts the level once the house is in; the authoring camera goes
    bench::Require(CountLoaded(house) == expected.house, "House holds its file's " + std::to_string(expected.house) + " objects");
    return frames + 1;
}

void LoadSplash(engine::World& w) {
    bench::Require(bool(w.scenes().LoadScene("Splash")), "Splash loads");
    w.Step(kFrame);
}

// Every room is reached from the entrance on the navigation mesh, through the house's gaps.
bool NavReachesEveryRoom(engine::World& w) {
    const engine::Vec3 entrance{2, 0, 3};
    const engine::Vec3 rooms[] = {{7.5f, 0, 3}, {13.5f, 0, 3}, {18, 0, 3},     {10, 0, 7.5f},
                                  {3, 0, 12.5f}, {8, 0, 12}, {12, 0, 12}, {17.5f, 0, 12.5f}};
    for (const engine::Vec3& room : rooms) {
        std::vector<engine::Vec3> corners;
        bool partial = true;
        if (!w.get<engine::NavMesh>().CalculatePath(entrance, room, corners, &partial) || partial) return false;
    }
    return true;
}

void BM_GameLoad(benchmark::State& state) {
    const Expected expected;
    double seconds = 0, baseline = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = BootWorld();
        auto splash = BootWorld();
        state.ResumeTiming();
        seconds += bench::Seconds([&] { frames = LoadGame(*game, expected); });
        state.PauseTiming();
        baseline += bench::Seconds([&] { LoadSplash(*splash); });
        bench::Require(NavReachesEveryRoom(*game), "the navmesh leads from the entrance into every room");
        game.reset();
        splash.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    bench::Require(n > 0, "loads run");
    state.counters["load_ms"] = seconds / n * 1e3;
    state.counters["splash_ms"] = baseline / n * 1e3;
    state.counters["vs_splash"] = seconds / baseline;
    state.counters["frames"] = frames;
    state.counters["objects"] = expected.gameplay + expected.house;
}
BENCHMARK(BM_GameLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
