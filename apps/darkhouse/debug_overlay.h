#pragma once
// The designers' overlay in the window (F3 shows and hides it): frame times, the object under
// the crosshair, the trigger volumes (boxes) and the navigation mesh (its polygons' edges), the
// time scale (9 and 0 halve and double it) and a teleport to any object (Tab picks the next, T goes there).
// What it changes (time scale, the player's place) is not part of a recording.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
class GlSceneRenderer;
class GlUiRenderer;
}  // namespace engine

namespace darkhouse {

struct FrameTimes {
    double engineMs = 0;  // World::Step
    double renderMs = 0;  // drawing, up to the swap
};

class DebugOverlay {
public:
    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }

    // Reads the overlay's keys (after the frame's step).
    void Update(engine::World& world);
    void Draw(engine::World& world, engine::GlSceneRenderer& scene, engine::GlUiRenderer& ui, int width, int height,
              const FrameTimes& times);

    // The lines of text the overlay shows.
    std::vector<std::string> Lines(engine::World& world, const FrameTimes& times) const;
    // World-space segments of every trigger volume, and of the navigation mesh's polygons.
    static std::vector<engine::Vec3> TriggerLines(engine::World& world);
    static std::vector<engine::Vec3> NavLines(engine::World& world);
    // The object the main camera looks at (nearest collider within 50 m), or "".
    static std::string UnderCrosshair(engine::World& world);

private:
    bool visible_ = false;
    size_t target_ = 0;
    std::string targetPath_;
};

}  // namespace darkhouse
