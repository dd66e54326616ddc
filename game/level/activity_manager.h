#pragma once
// Holds every activity of the scene with its level index, starts the one stored under
// "Activity", and carries out completion (with the unlock rule) and failure.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/level/activity.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class RecordBuilder; }

namespace game {

struct ActivityData {
    int LevelIndex = 0;
    engine::Ref<::game::Activity> Activity;
    static void Describe(engine::RecordBuilder<ActivityData>& r);
};

class ActivityManager : public singleton<ActivityManager> {
public:
    engine::Ref<engine::GameObject> Env;
    std::vector<ActivityData> Activities;
    ActivityData currentActivity;

    void Initialize();
    void LoadNextActivity();
    void CompleteCurrentActivity();
    void CompleteCurrentActivity(float delay);
    void FailCurrentActivity();
    void FailCurrentActivity(float delay);
    void ShowInfo(std::string str);

    void Start() override;
    static void Describe(engine::TypeBuilder<ActivityManager>& t);

private:
    void UnlockNextActivity();
    engine::Routine CompleteLater(float delay);
    engine::Routine FailLater(float delay);
};

}  // namespace game
