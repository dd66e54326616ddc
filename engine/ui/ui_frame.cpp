/*
 * Flattens the live UI into one list per root canvas, which drawing and raycasting share.
 * BuildFrame starts a walk at each enabled root canvas, and Visit passes layout and group state
 * down from parent to child, so both are worked out once per object.
 */
#include "engine/ui/ui_frame.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

namespace {

void Visit(const GameObject& go, const UiLayout& parentLayout, const GroupState& parentGroup, bool isRoot,
           FrameCanvas& out) {
    // Testing the object's own flag is enough, since the walk starts at an active canvas and never
    // enters an inactive parent.
    if (!go.activeSelf()) return;
    const Canvas* nested = isRoot ? nullptr : go.GetComponent<Canvas>();
    if (nested && !nested->enabled()) return;

    UiLayout layout = parentLayout;
    if (isRoot) layout = RootCanvasLayout(go);
    else if (const RectTransform* rt = go.GetComponent<RectTransform>()) layout = ChildLayout(parentLayout, *rt);
    const GroupState group = CombineGroups(parentGroup, go);

    const Rect rect = layout.screen();
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) out.graphics.push_back({g, rect, layout.toScreen.scale, group});
    for (Selectable* s : go.GetComponents<Selectable>())
        if (s->enabled()) out.selectables.push_back({s, group});

    for (const auto& child : go.children()) Visit(*child, layout, group, false, out);
}

}  // namespace

std::vector<FrameCanvas> BuildFrame(const World& world) {
    std::vector<FrameCanvas> canvases;
    world.ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return true;
        Canvas* c = go.GetComponent<Canvas>();
        if (!c || !c->enabled() || !c->isRootCanvas()) return true;
        FrameCanvas fc;
        fc.canvas = c;
        // Groups above the canvas count too.
        const GroupState above = go.parent() ? GroupStateOf(*go.parent()) : GroupState{};
        Visit(go, {}, above, true, fc);
        canvases.push_back(std::move(fc));
        return true;
    }, false);
    // The sort must be stable, or canvases with equal sortingOrder could swap places between
    // frames.
    std::stable_sort(canvases.begin(), canvases.end(), [](const FrameCanvas& a, const FrameCanvas& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return canvases;
}

}  // namespace engine::ui
