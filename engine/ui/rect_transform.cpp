/*
 * Turns anchors, pivots and local scales into rectangles and screen positions. LayoutOf climbs to
 * the root canvas, then each RectTransform on the way back down is placed in its parent's layout
 * by ChildLayout. Nothing is cached, so every query walks the parents again. SetLayoutRect is the
 * reverse of ChildLayout's placement, and SetParent uses it to keep an object where it was on
 * screen.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_state.h"

namespace engine {

Rect Rect::MinMax(Vec2 a, Vec2 b) {
    // The corners may come in any order, as they do after a map with a negative scale; the result
    // has no negative size.
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Rect::Contains(Vec2 p) const {
    // A rectangle can have a negative width or height when sizeDelta is below minus the anchor
    // distance, so the corners are sorted first.
    const Vec2 lo = glm::min(min(), max()), hi = glm::max(min(), max());
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Vec2 Affine2::Invert(Vec2 p) const {
    Vec2 out;
    // An axis with zero scale cannot be inverted; it gives 0 instead of dividing by zero.
    for (int i = 0; i < 2; ++i) out[i] = scale[i] != 0 ? (p[i] - offset[i]) / scale[i] : 0.0f;
    return out;
}

namespace ui {

namespace {

bool HasCanvasAbove(const GameObject& go) {
    for (const GameObject* p = go.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiLayout RootCanvasLayout(const GameObject& canvasObject) {
    const Canvas* canvas = canvasObject.GetComponent<Canvas>();
    UiLayout l;
    if (canvas && canvas->renderMode == RenderMode::WorldSpace) {
        // A canvas in the world: its own rect in canvas units around its pivot.
        if (const RectTransform* rt = canvasObject.GetComponent<RectTransform>())
            l.local = Rect(rt->anchoredPosition.x - rt->sizeDelta.x * rt->pivot.x,
                           rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y, rt->sizeDelta.x, rt->sizeDelta.y);
        // The map to the screen stays the identity here, so "screen" results below a world-space
        // canvas are in canvas units.
        return l;
    }
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 screen = canvas ? canvas->screenSize() : Vec2{0, 0};
    // Dividing by the scale gives the size in canvas units: a 1280x720 screen against 1920x1080
    // has s = 2/3 and a local rect of 1920x1080.
    l.local = Rect(0, 0, screen.x / s, screen.y / s);
    l.toScreen.scale = {s, s};
    return l;
}

UiLayout ChildLayout(const UiLayout& parent, const RectTransform& rt) {
    const Rect& p = parent.local;
    // With a parent from 0 to 400, anchors 0.25 and 0.75 lie at 100 and 300. A sizeDelta of 20
    // gives size 220; with pivot 0.5 and anchoredPosition 10 the pivot is at 210, so the rect
    // starts at 100.
    const Vec2 aMin = p.min() + rt.anchorMin * p.size();
    const Vec2 aMax = p.min() + rt.anchorMax * p.size();
    const Vec2 size = (aMax - aMin) + rt.sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
    UiLayout l;
    l.local = Rect(pivotPos.x - size.x * rt.pivot.x, pivotPos.y - size.y * rt.pivot.y, size.x, size.y);
    // Scaling about the pivot, then the parent's map.
    const Vec3 ls = rt.transform().localScale();
    const Vec2 s{ls.x, ls.y};
    l.toScreen.scale = parent.toScreen.scale * s;
    // The offset keeps the pivot fixed under the object's own scale. With the pivot at 210, s = 2
    // and an identity parent map, the offset is -210, and 210 * 2 - 210 is 210 again.
    l.toScreen.offset = parent.toScreen.scale * pivotPos * (Vec2{1, 1} - s) + parent.toScreen.offset;
    return l;
}

UiLayout LayoutOf(const GameObject* go) {
    if (!go) return {};
    // A canvas below another canvas fails this test and is laid out like any other child.
    if (go->GetComponent<Canvas>() && !HasCanvasAbove(*go)) return RootCanvasLayout(*go);
    const UiLayout parent = LayoutOf(go->parent());
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) return ChildLayout(parent, *rt);
    return parent;
}

}  // namespace ui

UiLayout RectTransform::layout() const { return ui::LayoutOf(&gameObject()); }

Rect RectTransform::screenRect() const { return layout().screen(); }

void RectTransform::SetLayoutRect(const Rect& r, const Rect& parentRect) {
    const Vec2 aMin = parentRect.min() + anchorMin * parentRect.size();
    const Vec2 aMax = parentRect.min() + anchorMax * parentRect.size();
    const Vec2 pivotPos = r.min() + r.size() * pivot;
    sizeDelta = r.size() - (aMax - aMin);
    anchoredPosition = pivotPos - (aMin + (aMax - aMin) * pivot);
}

void RectTransform::SetParent(Transform* parent, bool keepScreenPlacement) {
    // Must be measured before the parent changes, since the layout depends on the parent chain.
    const Rect before = screenRect();
    transform().SetParent(parent, false);
    if (!keepScreenPlacement) return;
    const UiLayout p = ui::LayoutOf(parent ? &parent->gameObject() : nullptr);
    // The screen rect back in the new parent's space, then undo the own scale about the pivot
    // (which stays where it is on screen).
    const Rect inParent = p.toScreen.Invert(before);
    const Vec3 ls = transform().localScale();
    const Vec2 s{ls.x, ls.y};
    const Vec2 pivotPos = inParent.min() + inParent.size() * pivot;
    Vec2 size = inParent.size();
    // The rect on screen includes the object's own scale, but sizeDelta is set before scaling: 200
    // units at scale 2 need a size of 100. At zero scale the size cannot be recovered, so the old
    // sizeDelta is used as the size.
    for (int i = 0; i < 2; ++i) size[i] = s[i] != 0 ? size[i] / s[i] : sizeDelta[i];
    SetLayoutRect(Rect(pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y), p.local);
}

void RectTransform::SetParent(RectTransform* parent, bool keepScreenPlacement) {
    SetParent(parent ? &parent->transform() : nullptr, keepScreenPlacement);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
    ui::ComputedState<RectTransform>(t, "screenRect",
                                     [](const RectTransform& r) { return ui::RectToJson(r.screenRect()); });
}

}  // namespace engine
