#pragma once
// A button: a press and release on it, while it is interactable, runs onClick (the calls wired
// in scene data, then the listeners added from code).
#include "engine/core/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable {
public:
    EventList onClick;

    static void Describe(TypeBuilder<Button>& t);

protected:
    void OnPointerClick() override;
};

}  // namespace engine
