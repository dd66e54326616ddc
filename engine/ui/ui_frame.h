#pragma once
// One pass over the world's UI: every live root canvas with its graphics in drawing order
// (back to front) and their screen rects and group values. Drawing and pointer routing both
// read it, so what is seen on top is what takes the touch.
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class World;
class Canvas;
class Graphic;
class Selectable;

namespace ui {

struct FrameGraphic {
    Graphic* graphic = nullptr;
    Rect rect;         // screen pixels
    Vec2 scale{1, 1};  // screen pixels per layout unit (canvas scale factor times Transform scales)
    GroupState group;
};

struct FrameSelectable {
    Selectable* selectable = nullptr;
    GroupState group;
};

struct FrameCanvas {
    Canvas* canvas = nullptr;
    std::vector<FrameGraphic> graphics;        // back to front
    std::vector<FrameSelectable> selectables;  // enabled ones, in hierarchy order
};

// Root canvases that are active and enabled, by sortingOrder (ties: load and hierarchy order,
// later on top). Inside a canvas: depth first, a parent before its children, later siblings on
// top. Inactive objects, disabled graphics and subtrees under a disabled Canvas are left out.
std::vector<FrameCanvas> BuildFrame(const World& world);

}  // namespace ui
}  // namespace engine
