/*
 * Sends the three trigger callbacks through one routine, which picks the event list by a pointer
 * to member and fires it for the matching tags. Nothing is remembered between calls.
 */
#include "game/util/trigger_events.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

namespace game {

void TriggerEvents::Describe(engine::TypeBuilder<TriggerEvents>& t) {
    t.field("TriggerTags", &TriggerEvents::TriggerTags)
        .field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
        .field("OnTriggerStayEvent", &TriggerEvents::OnTriggerStayEvent)
        .field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent);
}

bool TriggerEvents::CheckTags(engine::Collider& other, const std::string& tag) const {
    return other.gameObject().CompareTag(tag);
}

void TriggerEvents::Relay(engine::Collider& other, engine::EventList TriggerEvents::*list) {
    // A fired list may destroy this relay or the collider: work from copies and stop then.
    const std::vector<std::string> tags = TriggerTags;
    // The refs go empty when their target is destroyed, which the raw this and other cannot show.
    engine::Ref<TriggerEvents> self(this);
    engine::Ref<engine::Collider> collider(&other);
    for (const std::string& tag : tags) {
        // Tested again before each tag, since the Invoke of the round before may have destroyed
        // either one.
        if (!self || !collider) return;
        if (CheckTags(*collider, tag)) (this->*list).Invoke();
    }
}

}  // namespace game
