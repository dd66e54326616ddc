#pragma once
// The root of a UI tree. A screen-space canvas lays its children out in canvas units and
// scales them to the screen: the scale factor blends the width ratio and the height ratio of
// screen to reference resolution logarithmically, weighted by matchWidthOrHeight (0 follows
// the width, 1 the height, 0.5 both equally: sqrt(wRatio * hRatio)).
// A Canvas below another Canvas is laid out and drawn as part of the outer one; its own
// sorting order is not used.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T> class TypeBuilder;

enum class RenderMode {
    ScreenSpaceOverlay,  // over the screen, takes pointer events
    WorldSpace,          // placed in the scene by its Transform; drawn by the 3D view, no pointer events
};

class Canvas final : public Behaviour {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher is drawn later, on top
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    Vec2 screenSize() const;
    // No Canvas on an ancestor.
    bool isRootCanvas() const;

    // Makes sure the world's UI service runs (it routes pointer events).
    void Awake() override;

    static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace engine
