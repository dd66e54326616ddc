#pragma once
// A trigger-volume relay: a collider entering, staying in or leaving the volume fires the
// matching event list once for every entry of TriggerTags that its object carries, so a tag
// listed twice fires twice and an empty list never fires.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TriggerEvents : public engine::Behaviour {
public:
    std::vector<std::string> TriggerTags{"Player"};
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerStayEvent;
    engine::EventList OnTriggerExitEvent;

    // Whether the collider's object carries `tag`.
    bool CheckTags(engine::Collider& other, const std::string& tag) const;

    void OnTriggerEnter(engine::Collider& other) override { Relay(other, &TriggerEvents::OnTriggerEnterEvent); }
    void OnTriggerStay(engine::Collider& other) override { Relay(other, &TriggerEvents::OnTriggerStayEvent); }
    void OnTriggerExit(engine::Collider& other) override { Relay(other, &TriggerEvents::OnTriggerExitEvent); }

    static void Describe(engine::TypeBuilder<TriggerEvents>& t);

private:
    void Relay(engine::Collider& other, engine::EventList TriggerEvents::*list);
};

}  // namespace game
