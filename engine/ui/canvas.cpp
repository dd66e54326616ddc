/*
 * Derives the canvas scale from the UI service's screen size and the reference resolution, and
 * exposes it as computed state beside the stored fields.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/ui_state.h"

namespace engine {

Vec2 Canvas::screenSize() const { return world().get<UI>().screenSize(); }

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const Vec2 screen = screenSize();
    // A zero or negative size has no usable ratio or logarithm. Falling back to 1 also keeps the
    // factor a valid divisor for RootCanvasLayout.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float m = math::Clamp01(matchWidthOrHeight);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // A 3840x1080 screen against 1920x1080 gives logW = 1 and logH = 0; with m = 0.5 the factor is
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The returned service is ignored; the call is made for its effect of having the service present.
void Canvas::Awake() { world().get<UI>(); }

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("renderMode", &Canvas::renderMode);
    ui::ComputedState<Canvas>(t, "scaleFactor", [](const Canvas& c) { return json(c.scaleFactor()); });
}

}  // namespace engine
