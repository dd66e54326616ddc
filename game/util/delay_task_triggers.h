#pragma once
// Fires DelayEvent after a delay of real time (it runs on while the game is paused): each
// enabling starts one, unless CustomeDelay is set, and so does each DelayTask call. Delays
// run side by side; none cancels another.
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/routine.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class DelayTaskTriggers : public engine::Behaviour {
public:
    float DelayTime = 0;
    bool CustomeDelay = false;
    engine::EventList DelayEvent;

    void OnEnable() override;
    void DelayTask(float Time);

    static void Describe(engine::TypeBuilder<DelayTaskTriggers>& t);

private:
    engine::Routine Delay(float seconds);
};

}  // namespace game
