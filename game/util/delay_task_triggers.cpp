/*
 * Both entry points run the same Delay routine: OnEnable passes it the DelayTime field, DelayTask
 * the caller's own value.
 */
#include "game/util/delay_task_triggers.h"

#include "engine/core/type_registry.h"

namespace game {

void DelayTaskTriggers::Describe(engine::TypeBuilder<DelayTaskTriggers>& t) {
    t.field("DelayTime", &DelayTaskTriggers::DelayTime)
        .field("CustomeDelay", &DelayTaskTriggers::CustomeDelay)
        .field("DelayEvent", &DelayTaskTriggers::DelayEvent)
        .op("DelayTask", &DelayTaskTriggers::DelayTask);
}

void DelayTaskTriggers::OnEnable() {
    // With CustomeDelay set, DelayTime goes unused and DelayEvent waits for a DelayTask call.
    if (!CustomeDelay) StartRoutine(Delay(DelayTime));
}

void DelayTaskTriggers::DelayTask(float Time) { StartRoutine(Delay(Time)); }

engine::Routine DelayTaskTriggers::Delay(float seconds) {
    co_await engine::Wait::Realtime(seconds);
    DelayEvent.Invoke();
}

}  // namespace game
