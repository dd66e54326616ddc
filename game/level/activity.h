#pragma once
// A level: the objects it switches on and off, where the player starts, the reward, and the
// events wired to its start and failure. Every activity starts inactive; the manager selects one.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/routine.h"

namespace engine { class GameObject; class Transform; template <class T> class TypeBuilder; }

namespace game {

class UIManager;

class Activity : public engine::Behaviour {
public:
    float completeDelay = 0;
    engine::Ref<engine::Transform> playerInitPosition;
    int cash = 100;
    bool isAi = false;
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    engine::EventList onInit;
    engine::EventList onFailed;

    void Initialize();
    void CompleteActivity();
    void FailActivity();
    void SetPlayerPosition(engine::Transform* T);

    void Awake() override;
    static void Describe(engine::TypeBuilder<Activity>& t);

private:
    friend class ActivityManager;
    void TriggerActivityInit();
    void SetEnableObjects();
    void SetDisableObjects();
    engine::Routine Completion(float delay);

    engine::Ref<UIManager> _uiManager;
};

}  // namespace game
