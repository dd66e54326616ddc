#pragma once
// Base of widgets that take pointer events (buttons, sliders). A press lands on the nearest
// enabled Selectable on the hit graphic's object or above it; a widget that is not
// interactable (itself, or under a group that is not) still takes the press, and so blocks
// what lies behind it, but does not react.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Graphic;
template <class T> class TypeBuilder;

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Behaviour {
public:
    ~Selectable() override = 0;

    bool interactable = true;
    // The graphic tinted by the visual state; when unset, the graphic on the same object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    // Interactable itself and under every group above it.
    bool IsInteractable() const;
    // Disabled when not interactable; Pressed while a pointer that pressed it is down over it.
    SelectionState visualState() const;
    Color stateColor() const;
    Graphic* graphic() const;

    void OnDisable() override;

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    friend class UI;
    // Pointer events routed by the UI service, interactable or not.
    virtual void OnPointerDown(Vec2) {}
    virtual void OnDrag(Vec2) {}
    // A press and release both on this widget.
    virtual void OnPointerClick() {}

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
