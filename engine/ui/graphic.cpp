/*
 * Gives drawable UI components their screen rectangle, computed from the layout on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

// The destructor is pure virtual but still needs a body, because derived destructors call it.
Graphic::~Graphic() = default;

Rect Graphic::screenRect() const { return ui::LayoutOf(&gameObject()).screen(); }

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
