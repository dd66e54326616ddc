/*
 * Exposes the four event lists to scene data; the lifecycle methods that fire them are defined
 * inline in the class.
 */
#include "game/util/event_triggers.h"

#include "engine/core/type_registry.h"

namespace game {

void EventTriggers::Describe(engine::TypeBuilder<EventTriggers>& t) {
    t.field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
        .field("OnEnableEvent", &EventTriggers::OnEnableEvent)
        .field("OnStartEvent", &EventTriggers::OnStartEvent)
        .field("OnDisableEvents", &EventTriggers::OnDisableEvents);
}

}  // namespace game
