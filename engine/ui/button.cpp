/*
 * Runs onClick for a pointer click, and drops the click when the button is inactive, disabled or
 * not interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/type_registry.h"

namespace engine {

void Button::OnPointerClick() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Describe(TypeBuilder<Button>& t) { t.base<Selectable>().field("onClick", &Button::onClick); }

}  // namespace engine
