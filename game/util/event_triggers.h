#pragma once
// Fires scene-wired event lists at the component's creation, enabling, start and disabling.
#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class EventTriggers : public engine::Behaviour {
public:
    engine::EventList OnAwakeEvent;
    engine::EventList OnEnableEvent;
    engine::EventList OnStartEvent;
    engine::EventList OnDisableEvents;

    void Awake() override { OnAwakeEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void Start() override { OnStartEvent.Invoke(); }
    void OnDisable() override { OnDisableEvents.Invoke(); }

    static void Describe(engine::TypeBuilder<EventTriggers>& t);
};

}  // namespace game
