/*
 * Works out whether a widget reacts and which tint it shows. The visual state is derived on each
 * call from the interactable flag, the groups above and two pointer flags, which the UI service
 * sets and clears as a friend; DrawList then reads stateColor and graphic.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_state.h"

namespace engine {

// Declared pure in the header, yet derived destructors still call it, so it needs a body.
Selectable::~Selectable() = default;

bool Selectable::IsInteractable() const { return interactable && ui::GroupStateOf(gameObject()).interactable; }

SelectionState Selectable::visualState() const {
    // Tested first, so it wins over a held press. The pointer flags are kept, and the widget shows
    // Pressed again if it becomes interactable during the same press.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    switch (visualState()) {
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Disabled: return disabledColor;
        case SelectionState::Normal: break;
    }
    return normalColor;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // PointerUp reads this flag as "still held", so clearing it stops a later release from
    // clicking.
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
    ui::ComputedState<Selectable>(t, "visualState", [](const Selectable& s) {
        switch (s.visualState()) {
            case SelectionState::Pressed: return json("Pressed");
            case SelectionState::Disabled: return json("Disabled");
            case SelectionState::Normal: break;
        }
        return json("Normal");
    });
}

}  // namespace engine
