// Frame time of the desktop renderer at 1280x720 on this machine's GL (llvmpipe under
// SDL_VIDEODRIVER=offscreen): the fixture room, and a generated house of 2,000 objects with
// 16 lights. Goals: >= 60 frames per second for the room, >= 30 for the house. Each reports the
// engine's step (CPU) apart from the draw (CPU submission plus the GL work, waited for with
// glFinish), and its frame beside a baseline measured in the same run: an empty frame (clear
// and finish). Each checks it drew what it names.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/darkhouse/boot.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl/gl_scene_renderer.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "engine/render/mesh_renderer.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr float kFrame = 1.0f / 60.0f;

// Members are destroyed in reverse order, so both renderers go before the platform they were
// created after. Keep platform first.
struct Gl {
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::GlSceneRenderer> scene;
    std::unique_ptr<engine::GlUiRenderer> ui;
    std::string error;
};

// Opens one hidden window and its renderers on the first call, and every later call returns the
// same set, so both benchmarks share it. Each stage is tried only if the one before it succeeded,
// so a non-null ui means all three exist; a null ui means some stage failed, and callers report
// error.
Gl& Context() {
    static Gl gl = [] {
        Gl g;
        // The final 0 keeps a value already set in the environment, so a run can choose another
        // video driver. It has to be set before the platform opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.width = kW;
        o.height = kH;
        g.platform = engine::SdlPlatform::Open(o, g.error);
        if (g.platform) g.scene = engine::GlSceneRenderer::Create(g.error);
        if (g.scene) g.ui = engine::GlUiRenderer::Create(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets", g.error);
        return g;
    }();
    return gl;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Mean milliseconds for one clear at the benchmark's resolution. Finishing inside the loop makes
// each frame wait for its own GL work, as the measured frames do, so the two can be divided.
double EmptyFrameMs(int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
    return Ms(std::chrono::steady_clock::now() - t0) / frames;
}

// A house of 4 x 4 rooms, 6 m square: floor, ceiling, four walls, a lamp and furniture, 125
// objects a room, 2,000 in all, the camera in a corner room looking across the house.
const char* kBoards = R"({ "name": "Boards", "color": [0.5, 0.36, 0.24] })";
const char* kPlaster = R"({ "name": "Plaster", "color": [0.6, 0.6, 0.58] })";
const char* kPaper = R"({ "name": "Paper", "color": [0.45, 0.5, 0.42] })";
const char* kOak = R"({ "name": "Oak", "color": [0.42, 0.28, 0.16] })";
const char* kCloth = R"({ "name": "Cloth", "color": [0.5, 0.2, 0.2] })";

// Builds the scene as JSON text. The camera is the first object and has no leading comma;
// everything appended after it starts with one, so the list stays valid whatever the loops add.
std::string HouseScene() {
    std::string objects = R"({ "name": "Camera", "tag": "MainCamera", "transform": { "position": [1, 1.6, 1], "rotation": [10, 45, 0] },
                               "components": [ { "type": "Camera", "farClip": 60 } ] })";
    auto cube = [&](const std::string& name, float x, float y, float z, float sx, float sy, float sz, const char* mat) {
        // snprintf cuts off whatever does not fit, which would leave broken JSON, so a longer name
        // or material needs a larger buffer. The indentation inside the raw string counts towards
        // the size too.
        char buf[768];
        std::snprintf(buf, sizeof buf,
                      R"(, { "name": "%s", "transform": { "position": [%g, %g, %g], "scale": [%g, %g, %g] },
                         "components": [ { "type": "MeshRenderer", "mesh": "Cube", "materials": [ %s ] } ] })",
                      name.c_str(), x, y, z, sx, sy, sz, mat);
        objects += buf;
    };
    for (int rx = 0; rx < 4; ++rx)
        for (int rz = 0; rz < 4; ++rz) {
            const float ox = float(rx) * 6, oz = float(rz) * 6;
            const std::string room = "R" + std::to_string(rx) + std::to_string(rz);
            cube(room + "Floor", ox + 3, -0.1f, oz + 3, 6, 0.2f, 6, kBoards);
            cube(room + "Ceiling", ox + 3, 3.1f, oz + 3, 6, 0.2f, 6, kPlaster);
            // Each room makes only the walls on its low z and low x sides, so two neighbouring
            // rooms share one wall instead of drawing it twice.
            cube(room + "WallS", ox + 3, 1.5f, oz, 6, 3, 0.1f, kPaper);
            cube(room + "WallW", ox, 1.5f, oz + 3, 0.1f, 3, 6, kPaper);
            cube(room + "Rug", ox + 3, 0.01f, oz + 4.5f, 3, 0.02f, 1.5f, kCloth);
            char light[256];
            std::snprintf(light, sizeof light,
                          R"(, { "name": "%sLamp", "transform": { "position": [%g, 2.6, %g] },
                               "components": [ { "type": "Light", "color": [1, 0.85, 0.7], "intensity": 1.5, "range": 7 } ] })",
                          room.c_str(), ox + 3, oz + 3);
            objects += light;
            // Furniture: 120 small pieces (books, chairs, boxes) in rows.
            for (int i = 0; i < 120; ++i) {
                // Twelve pieces to a row and ten rows. The last, i = 119, is in column 11 of row
                // 9, at x = ox + 5.22 and z = oz + 4.85, still inside the 6 m room.
                const float x = ox + 0.6f + float(i % 12) * 0.42f, z = oz + 0.8f + float(i / 12) * 0.45f;
                // The centre rises by half of what the height gains, so every piece stands on y =
                // 0, the top of the floor: heights of 0.3, 0.5 and 0.7 have centres at 0.15, 0.25
                // and 0.35.
                cube(room + "Piece" + std::to_string(i), x, 0.15f + float(i % 3) * 0.1f, z, 0.25f, 0.3f + float(i % 3) * 0.2f, 0.25f,
                     i % 2 ? kOak : kCloth);
                }
        }
    return R"({ "scene": "House", "ambient": { "color": [0.4, 0.4, 0.5], "intensity": 0.2 },
               "objects": [ )" +
           objects + "] }";
}

// Times the step and the draw of a world that is already loaded, then checks what was drawn. The
// empty-frame baseline is taken before the timed loop, so its cost stays out of the benchmark's
// own time.
void RunFrames(benchmark::State& state, engine::World& w, int expectDrawnAtLeast, int expectLights) {
    Gl& gl = Context();
    const double empty = EmptyFrameMs(20);
    double engineMs = 0, drawMs = 0;
    engine::SceneDrawStats stats;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.Step(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        stats = gl.scene->Draw(w, kW, kH, {});
        gl.ui->Draw(w, kW, kH);
        // GL may queue commands and return at once. Without this wait the draw time would cover
        // little more than submission, and leftover work could spill into the next frame's step.
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        engineMs += Ms(t1 - t0);
        drawMs += Ms(t2 - t1);
        ++frames;
    }
    // stats holds the last frame only. The object count is a lower bound because culling depends
    // on the view, while the light count must match exactly.
    if (stats.drawn < expectDrawnAtLeast || stats.lights != expectLights || !stats.hasCamera) {
        state.SkipWithError(("drew " + std::to_string(stats.drawn) + " objects with " + std::to_string(stats.lights) +
                             " lights, expected at least " + std::to_string(expectDrawnAtLeast) + " with " + std::to_string(expectLights))
                                .c_str());
        return;
    }
    // Both sums are in milliseconds, so 4 ms of engine and 12 ms of drawing per frame give 16 ms,
    // or 62.5 fps.
    const double frame = (engineMs + drawMs) / frames;
    state.counters["engine_ms"] = engineMs / frames;
    state.counters["draw_gl_ms"] = drawMs / frames;
    state.counters["fps"] = 1000.0 / frame;
    state.counters["empty_frame_ms"] = empty;
    state.counters["x_empty_frame"] = frame / empty;
    state.counters["drawn"] = stats.drawn;
    state.counters["culled"] = stats.culled;
    state.counters["draw_calls"] = stats.drawCalls;
}

void BM_RoomFrame(benchmark::State& state) {
    Gl& gl = Context();
    if (!gl.ui) return state.SkipWithError(("no GL: " + gl.error).c_str());
    darkhouse::BootOptions boot;
    boot.scenes = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "room";
    boot.platform = gl.platform.get();
    auto world = darkhouse::Boot(boot);
    if (!world->scenes().LoadScene("Room")) return state.SkipWithError("the room does not load");
    world->Run(2, kFrame);
    RunFrames(state, *world, 5, 3);
}
// Timed by the wall clock: the drawing runs in the GL driver's threads, not on this one. Half a
// second of frames first lets caches and the driver settle; the run's length is the command line's
// (a smoke run draws a frame or two).
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

void BM_HouseFrame(benchmark::State& state) {
    Gl& gl = Context();
    if (!gl.ui) return state.SkipWithError(("no GL: " + gl.error).c_str());
    darkhouse::BootOptions boot;
    boot.platform = gl.platform.get();
    auto world = darkhouse::Boot(boot);
    auto loaded = world->scenes().LoadSceneFromText(HouseScene(), "house.json");
    if (!loaded.scene) return state.SkipWithError(("the house does not load: " + (loaded.errors.empty() ? "" : loaded.errors[0])).c_str());
    int renderers = 0;
    world->ForEachObject([&](engine::GameObject& go) {
        renderers += go.GetComponent<engine::MeshRenderer>() ? 1 : 0;
        return true;
    });
    if (renderers != 2000) return state.SkipWithError(("the house has " + std::to_string(renderers) + " renderers, not 2000").c_str());
    world->Run(2, kFrame);
    RunFrames(state, *world, 500, 16);
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

}  // namespace
