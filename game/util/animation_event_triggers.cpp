#include "game/util/animation_event_triggers.h"

#include "engine/core/type_registry.h"

namespace game {

void AnimationEvents::Describe(engine::RecordBuilder<AnimationEvents>& r) {
    r.field("EventCallBack", &AnimationEvents::EventCallBack)
        .field("OnEventCallBack", &AnimationEvents::OnEventCallBack);
}

void AnimationEventTriggers::Describe(engine::TypeBuilder<AnimationEventTriggers>& t) {
    t.field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks)
        .op("EventTrigger", &AnimationEventTriggers::EventTrigger);
}

void AnimationEventTriggers::EventTrigger(std::string str) {
    for (const AnimationEvents& e : AnimationCallBacks) {
        if (e.EventCallBack != str) continue;
        // Invoke works from its own copy of the list, so the entry may go away while it runs.
        e.OnEventCallBack.Invoke();
        return;
    }
}

}  // namespace game
