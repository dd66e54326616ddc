/*
 * Clicks a widget at its centre through the UI service, or explains why a press there would not
 * reach it. The checks run from the general to the particular: active, canvas, screen bounds, then
 * the raycast hits. Both pointer calls come after all of them, so a refusal leaves the pointer
 * state untouched.
 */
#include "engine/ui/ui_click.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// An object counts as inside itself.
bool IsInside(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

const Canvas* RootCanvasOf(const GameObject& go) {
    const Canvas* found = nullptr;
    // Walks to the top without stopping, so the outermost canvas wins over nested ones.
    for (const GameObject* p = &go; p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

std::string Point(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.6g, %.6g)", double(p.x), double(p.y));
    return buf;
}

// The widget a press on `go` goes to: the nearest enabled Selectable on it or above.
const Selectable* HandlerOf(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent())
        for (const Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

}  // namespace

std::string ClickWidget(World& world, GameObject& widget) {
    const std::string path = widget.path();
    if (!widget.activeInHierarchy()) return path + " is not active";
    const Canvas* canvas = RootCanvasOf(widget);
    if (!canvas) return path + " is not on a canvas";
    // A disabled canvas at any level hides the widget, so nested canvases are checked as well as
    // the root.
    for (const GameObject* p = &widget; p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>(); c && !c->enabled())
            return path + " is on a disabled canvas (" + c->gameObject().path() + ")";
    if (canvas->renderMode != RenderMode::ScreenSpaceOverlay)
        return path + " is on a world-space canvas, which takes no pointer events";

    UI& ui = world.get<UI>();
    const Vec2 screen = ui.screenSize();
    const Vec2 centre = ui::LayoutOf(&widget).screen().center();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        return path + " is off screen at " + Point(centre);

    // The press counts as landing on the widget when the top hit is the widget or inside it, or
    // goes to the same button or slider (a label's press goes to its button).
    const auto hits = ui.RaycastAll(centre);
    const Selectable* own = HandlerOf(widget);
    // The null test on own keeps a widget without a handler from matching a hit without one.
    // Comparing handlers also accepts a hit on the button's background when the named widget is
    // its label.
    auto onWidget = [&](const UiHit& h) { return IsInside(*h.object, widget) || (own && h.handler == own); };
    if (!hits.empty() && onWidget(hits.front())) {
        ui.PointerDown(centre);
        ui.PointerUp(centre);
        return {};
    }
    bool ownHitBelow = false;
    // The top hit was something else; a match further down means the widget is there but covered.
    for (const auto& h : hits) ownHitBelow = ownHitBelow || onWidget(h);
    if (ownHitBelow) return path + " is covered by " + hits.front().object->path();
    if (!ui::GroupStateOf(widget).blocksRaycasts)
        return path + " takes no pointer events (a group above it does not block raycasts)";
    return path + " takes no pointer events at its centre " + Point(centre) + " (no raycast target there)";
}

}  // namespace engine
