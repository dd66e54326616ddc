/*
 * Gathers debugging information from the live world and draws it over the frame, and lets a few
 * keys change the time scale and move the player. Update handles the keys and refreshes the
 * teleport target; Draw then shows the line sets and the text, including the target path Update
 * stored. Both do nothing while the overlay is hidden. The static helpers keep no state and can be
 * called on their own.
 */
#include "apps/darkhouse/debug_overlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_scene_renderer.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "engine/render/render.h"

namespace darkhouse {

using engine::Vec3;

namespace {

// The twelve edges of a box of `size` around `center` in the space `toWorld` maps from.
void AddBox(std::vector<Vec3>& out, const engine::Mat4& toWorld, const Vec3& center, const Vec3& size) {
    // The bits of i pick the corner: bit 0 is the x side, bit 1 y and bit 2 z. Corner 5 is
    // therefore +x, -y, +z.
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        c[i] = Vec3(toWorld * engine::Vec4(local, 1));
    }
    // Each pair differs in exactly one bit, so it runs along one axis; 1 and 5 differ in bit 2, an
    // edge along z. One box adds 24 points, two per segment.
    static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) {
        out.push_back(c[e[0]]);
        out.push_back(c[e[1]]);
    }
}

// Formats may use one or both numbers, and must read them as doubles. Text beyond 127 characters
// is cut.
std::string Fmt(const char* format, double a, double b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

}  // namespace

std::vector<Vec3> DebugOverlay::TriggerLines(engine::World& world) {
    std::vector<Vec3> out;
    for (engine::Collider* c : world.FindObjectsOfType<engine::Collider>()) {
        if (!c->isTrigger || !c->enabled()) continue;
        const engine::Mat4 m = c->transform().localToWorldMatrix();
        // Spheres and capsules are drawn as their bounding boxes: a sphere of radius 0.5 gives a
        // cube of side 1, and a capsule stands along its local y. Any other collider type gets a
        // unit box at its origin.
        if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) AddBox(out, m, b->center, b->size);
        else if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) AddBox(out, m, s->center, Vec3(s->radius * 2));
        else if (auto* k = dynamic_cast<engine::CapsuleCollider*>(c)) AddBox(out, m, k->center, Vec3(k->radius * 2, k->height, k->radius * 2));
        else AddBox(out, m, Vec3(0), Vec3(1));
    }
    return out;
}

std::vector<Vec3> DebugOverlay::NavLines(engine::World& world) {
    // Lifted a little, so the edges are not hidden in the floor they lie on.
    std::vector<Vec3> out = world.get<engine::NavMesh>().PolygonEdges();
    for (Vec3& p : out) p.y += 0.05f;
    return out;
}

std::string DebugOverlay::UnderCrosshair(engine::World& world) {
    engine::Camera* cam = world.get<engine::Render>().mainCamera();
    if (!cam) return "";
    // Triggers are ignored so that an invisible volume in front of the camera does not hide the
    // solid object behind it.
    auto hit = world.get<engine::Physics>().Raycast(cam->transform().position(), cam->transform().forward(), 50,
                                                   engine::kAllLayers, engine::QueryTriggers::Ignore);
    if (!hit || !hit->collider) return "";
    return hit->collider->gameObject().path() + Fmt(" (%.1f m)", double(hit->distance));
}

void DebugOverlay::Update(engine::World& world) {
    if (!visible_) return;
    engine::Input& input = world.get<engine::Input>();
    engine::Time& time = world.time();
    if (input.GetKeyDown(engine::Key::Num9) || input.GetKeyDown(engine::Key::Num0)) {
        // 9 and 0: halve and double the time scale (0 stays 0 until doubled from nothing).
        float ts = time.timeScale();
        // From 1, key 9 gives 0.5 and key 0 gives 2. Zero cannot be doubled, so key 0 restarts
        // from 0.125. If both go down in one frame, 9 wins.
        ts = input.GetKeyDown(engine::Key::Num9) ? ts * 0.5f : (ts <= 0 ? 0.125f : ts * 2);
        time.SetTimeScale(std::clamp(ts, 0.0f, 8.0f));
    }
    // The list is rebuilt on each call because objects come and go. Only the index is kept, so it
    // may point at a different object after the world changes.
    std::vector<engine::GameObject*> all;
    world.ForEachObject([&](engine::GameObject& go) {
        all.push_back(&go);
        return true;
    }, false);
    // An empty list must leave here, since the modulo below would divide by zero.
    if (all.empty()) return;
    if (input.GetKeyDown(engine::Key::Tab)) target_ = (target_ + 1) % all.size();
    // Covers a list that has shrunk since the last frame.
    if (target_ >= all.size()) target_ = 0;
    targetPath_ = all[target_]->path();
    if (input.GetKeyDown(engine::Key::T)) {
        engine::GameObject* player = world.FindWithTag("Player");
        if (player && player != all[target_]) {
            // Beside the target, on its side facing the player's start.
            const Vec3 to = all[target_]->transform().position();
            // The player keeps its own height: a target at x 4, z 10 puts it at x 4, z 8.5.
            player->transform().SetPosition(Vec3(to.x, player->transform().position().y, to.z - 1.5f));
        }
    }
}

std::vector<std::string> DebugOverlay::Lines(engine::World& world, const FrameTimes& times) const {
    std::vector<std::string> lines;
    lines.push_back(Fmt("frame %.2f ms engine, %.2f ms render", times.engineMs, times.renderMs));
    lines.push_back(Fmt("time scale %.3f   (9 / 0: halve / double)", double(world.time().timeScale())));
    const std::string under = UnderCrosshair(world);
    lines.push_back("under the crosshair: " + (under.empty() ? std::string("nothing") : under));
    lines.push_back("teleport to: " + targetPath_ + "   (Tab: next, T: go)");
    lines.push_back("drawn: trigger volumes (green), the navigation mesh (blue)");
    return lines;
}

void DebugOverlay::Draw(engine::World& world, engine::GlSceneRenderer& scene, engine::GlUiRenderer& ui, int width, int height,
                        const FrameTimes& times) {
    if (!visible_) return;
    scene.DrawLines(TriggerLines(world), {0.2f, 1, 0.3f, 0.9f});
    scene.DrawLines(NavLines(world), {0.3f, 0.5f, 1, 0.6f});
    ui.Begin(width, height);
    const auto lines = Lines(world, times);
    const float px = 16, lineH = 20;
    ui.FillRect(engine::Rect(8, float(height) - 16 - lineH * float(lines.size()), 620, lineH * float(lines.size()) + 8),
                {0, 0, 0, 0.6f});
    for (size_t i = 0; i < lines.size(); ++i)
        ui.DrawText(lines[i], engine::Rect(16, float(height) - 12 - lineH * float(i + 1), 600, lineH), px,
                    engine::TextAnchor::MiddleLeft, {0.9f, 1, 0.9f, 1});
}

}  // namespace darkhouse
