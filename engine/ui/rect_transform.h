#pragma once
// Placement of a UI object inside its parent's rectangle. The engine Transform still holds the
// hierarchy; of its values only the local scale (x, y) takes part in UI layout, scaling the
// object and its children about the pivot. Position and rotation of a UI object's Transform
// are not used.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y up.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class TypeRegistry;
template <class T> class TypeBuilder;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : x(x), y(y), width(w), height(h) {}
    static Rect MinMax(Vec2 a, Vec2 b);
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    bool Contains(Vec2 p) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// p -> p * scale + offset, per axis.
struct Affine2 {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const { return Rect::MinMax(Apply(r.min()), Apply(r.max())); }
    // Axes with a zero scale map to the offset's side unchanged.
    Vec2 Invert(Vec2 p) const;
    Rect Invert(const Rect& r) const { return Rect::MinMax(Invert(r.min()), Invert(r.max())); }
};

// Where a UI object lies: its rectangle in its own layout space, and the map from that space to
// the screen.
struct UiLayout {
    Rect local;
    Affine2 toScreen;
    Rect screen() const { return toScreen.Apply(local); }
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};        // fractions of the parent's rect
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};       // pivot relative to the anchors' reference point
    Vec2 sizeDelta{100, 100};          // size minus the distance between the anchors
    Vec2 pivot{0.5f, 0.5f};            // fractions of the own rect

    // The rectangle on screen, from the parent chain up to the root canvas. Outside any
    // canvas the parent space is a zero rect at the origin.
    Rect screenRect() const;
    // Its rect in the parent's layout space (canvas units) and the map from there to the screen.
    UiLayout layout() const;

    // Re-parents the object (as Transform::SetParent with local values kept) and then either
    // keeps its rect on screen, by recomputing anchoredPosition and sizeDelta against the new
    // parent (anchors and pivot stay), or keeps its own values. A null parent makes it a root.
    void SetParent(RectTransform* parent, bool keepScreenPlacement);
    void SetParent(Transform* parent, bool keepScreenPlacement);

    // Sets the offsets so that the object's layout rect becomes `r` (in the parent's space).
    void SetLayoutRect(const Rect& r, const Rect& parentRect);

    static void Describe(TypeBuilder<RectTransform>& t);
};

namespace ui {

// The layout of any object: its RectTransform's, or for an object without one, its parent's
// passed through (such an object fills its parent). A null object is the zero rect.
UiLayout LayoutOf(const GameObject* go);
// The layout of `rt`'s object placed in `parent`.
UiLayout ChildLayout(const UiLayout& parent, const RectTransform& rt);
// The layout of an object that carries a Canvas with no Canvas above it.
UiLayout RootCanvasLayout(const GameObject& canvasObject);

}  // namespace ui
}  // namespace engine
