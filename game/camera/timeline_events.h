#pragma once
// On an object that a cutscene's timeline enables for the cutscene's length: enabled, it swaps
// the cutscene's cameras and objects in, levels the view and switches cutscene mode on, then
// fires OnTimelineStart; disabled, it swaps them back, switches cutscene mode off and fires
// OnTimelineEnd.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"

namespace engine { class GameObject; template <class T> class TypeBuilder; }

namespace game {

class TimelineEvents : public engine::Behaviour {
public:
    // Fields in class order.
    bool SkipAble = false;
    engine::Ref<engine::GameObject> Cameras;
    engine::EventList OnTimelineStart;
    engine::EventList OnTimelineEnd;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
    std::vector<engine::Ref<engine::GameObject>> objectstoEnable;

    void StatusObjectsDisable(bool Status);
    void StatusObjectsEnable(bool Status);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<TimelineEvents>& t);
};

}  // namespace game
