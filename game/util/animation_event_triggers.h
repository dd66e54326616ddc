#pragma once
// The receiver of named animation events: EventTrigger(name) fires the list of the first entry
// carrying exactly that name; later entries with the same name never fire.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace engine {
template <class T>
class RecordBuilder;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// One named callback, kept in the scene data.
struct AnimationEvents {
    std::string EventCallBack;
    engine::EventList OnEventCallBack;
    static void Describe(engine::RecordBuilder<AnimationEvents>& r);
};

class AnimationEventTriggers : public engine::Behaviour {
public:
    std::vector<AnimationEvents> AnimationCallBacks;

    void EventTrigger(std::string str);

    static void Describe(engine::TypeBuilder<AnimationEventTriggers>& t);
};

}  // namespace game
