// Navigation: building the mesh of a house-sized level and path queries across it.
//
// The house: a 20 x 15 m floor, outer walls, and interior walls that split it into eight
// rooms (4 x 2) joined by 1 m doors, with two pieces of furniture in each room.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_types.h"

namespace {

using namespace engine;

constexpr float kWallHeight = 2.5f;
constexpr float kWall = 0.15f;  // thickness
constexpr float kDoor = 1.0f;

// A wall along x (alongX) or z from `a` to `b` at `at`, with a door centred on each of `doors`.
void Wall(NavGeometry& g, bool alongX, float at, float a, float b, std::vector<float> doors) {
    doors.push_back(b + kDoor);  // sentinel: the last piece runs to b
    float from = a;
    for (float d : doors) {
        const float to = std::min(b, d - kDoor * 0.5f);
        if (to > from) {
            const float mid = (from + to) * 0.5f, len = to - from;
            if (alongX) g.AddBox({mid, kWallHeight * 0.5f, at}, {len, kWallHeight, kWall}, NavArea::Obstacle);
            else g.AddBox({at, kWallHeight * 0.5f, mid}, {kWall, kWallHeight, len}, NavArea::Obstacle);
        }
        from = d + kDoor * 0.5f;
    }
}

NavGeometry House() {
    NavGeometry g;
    g.AddBox({0, -0.1f, 0}, {20, 0.2f, 15}, NavArea::Walkable);
    // Outer walls, no doors.
    Wall(g, true, -7.5f, -10, 10, {});
    Wall(g, true, 7.5f, -10, 10, {});
    Wall(g, false, -10, -7.5f, 7.5f, {});
    Wall(g, false, 10, -7.5f, 7.5f, {});
    // Interior: walls at x = -5, 0, 5 with a door in each row; a wall at z = 0 with a door in
    // each column.
    for (float x : {-5.0f, 0.0f, 5.0f}) Wall(g, false, x, -7.5f, 7.5f, {-3.0f, 4.0f});
    Wall(g, true, 0, -10, 10, {-7.5f, -2.0f, 2.5f, 7.0f});
    // Furniture: a table and a cupboard per room.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 2; ++row) {
            const float cx = -7.5f + 5.0f * float(col), cz = -3.75f + 7.5f * float(row);
            g.AddBox({cx + 0.5f, 0.4f, cz + 0.5f}, {1.4f, 0.8f, 0.8f}, NavArea::Obstacle);
            g.AddBox({cx - 1.6f, 1.0f, cz - 2.5f}, {1.0f, 2.0f, 0.6f}, NavArea::Obstacle);
        }
    return g;
}

struct Fixture {
    Fixture() {
        registerNavTypes(types);
        world = std::make_unique<World>(types);
        mesh = &world->get<NavMesh>();
        mesh->BuildFromGeometry(House());
    }
    TypeRegistry types;
    std::unique_ptr<World> world;
    NavMesh* mesh = nullptr;
};

// From the far corner room to the opposite one: through three doors at least.
const Vec3 kFrom{-8.0f, 0, -5.0f};
const Vec3 kTo{8.5f, 0, 6.5f};

void BM_NavBuildHouse(benchmark::State& state) {
    Fixture f;
    const NavGeometry house = House();
    for (auto _ : state) benchmark::DoNotOptimize(f.mesh->BuildFromGeometry(house));
    bench::Require(f.mesh->polygonCount() > 0, "a navigation mesh built");
    state.counters["polygons"] = double(f.mesh->polygonCount());
}
BENCHMARK(BM_NavBuildHouse)->Unit(benchmark::kMillisecond);

void BM_NavPathAcrossHouse(benchmark::State& state) {
    Fixture f;
    std::vector<Vec3> corners;
    bool partial = false;
    bench::Require(f.mesh->CalculatePath(kFrom, kTo, corners, &partial) && !partial, "a complete path across the house");
    state.counters["corners"] = double(corners.size());
    size_t found = 0;
    for (auto _ : state) {
        found += f.mesh->CalculatePath(kFrom, kTo, corners, &partial) && !partial ? 1 : 0;
        benchmark::DoNotOptimize(corners.data());
    }
    bench::Require(found == size_t(state.iterations()), "a complete path every time");
}
BENCHMARK(BM_NavPathAcrossHouse)->Unit(benchmark::kMicrosecond);

// What the antagonist does every physics step: a new destination across the house.
void BM_NavAgentSetDestination(benchmark::State& state) {
    Fixture f;
    GameObject& go = f.world->CreateObject("Agent");
    go.transform().SetPosition(kFrom);
    auto* agent = go.AddComponent<NavMeshAgent>();
    bench::Require(agent->SetDestination(kTo), "the agent stands on the mesh");
    size_t set = 0;
    for (auto _ : state) set += agent->SetDestination(kTo) ? 1 : 0;
    bench::Require(set == size_t(state.iterations()), "a destination set every time");
}
BENCHMARK(BM_NavAgentSetDestination)->Unit(benchmark::kMicrosecond);

// A frame of a world with one agent walking across the house.
void BM_NavAgentFrame(benchmark::State& state) {
    Fixture f;
    GameObject& go = f.world->CreateObject("Agent");
    go.transform().SetPosition(kFrom);
    auto* agent = go.AddComponent<NavMeshAgent>();
    int frames = 0;
    float farthest = 0;
    for (auto _ : state) {
        if (frames++ % 600 == 0) agent->Warp(kFrom), agent->SetDestination(kTo);
        f.world->Step(1.0f / 60.0f);
        farthest = std::max(farthest, glm::distance(go.transform().position(), kFrom));
    }
    bench::Require(frames < 10 || farthest > 0.01f, "the agent walked");
}
BENCHMARK(BM_NavAgentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
