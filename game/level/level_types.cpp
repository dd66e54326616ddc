/*
 * Registers the level types with the engine and adds two checks that look for incomplete scene
 * data. Each check appends a readable message to the error list, prefixed with the place it was
 * given, and changes nothing in the scene.
 */
#include "game/level/level_types.h"

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "game/common/scene_check.h"
#include "game/level/activity.h"
#include "game/level/activity_manager.h"
#include "game/level/environment_scene_load_manager.h"

namespace game {

void registerLevelTypes(engine::TypeRegistry& types) {
    types.record<ActivityData>("ActivityData");
    types.add<Activity>("Activity");
    types.add<ActivityManager>("ActivityManager");
    types.add<EnvironmentSceneLoadManager>("EnvironmentSceneLoadManager");

    // A level row without its activity can never be started, and an environment loader without
    // a scene name has nothing to load: both are reported before play.
    AddSceneCheck<ActivityManager>(
        types, [](const ActivityManager& m, const std::string& where, std::vector<std::string>& errors) {
            // Reports each faulty row, not just the first. The message gives both the position in
            // the list and the level index, as the two may differ: a third row for level 4 reads
            // "row 2 (LevelIndex 4)". When the stored level matches such a row, LoadNextActivity
            // returns without starting anything.
            for (size_t i = 0; i < m.Activities.size(); ++i)
                if (!m.Activities[i].Activity)
                    errors.push_back(where + ": ActivityManager.Activities row " + std::to_string(i) + " (LevelIndex " +
                                     std::to_string(m.Activities[i].LevelIndex) +
                                     ") has no Activity; that level could never start");
        });
    // Start passes SceneName straight to the load, with no test of its own, so an empty name is
    // caught here.
    AddSceneCheck<EnvironmentSceneLoadManager>(
        types, [](const EnvironmentSceneLoadManager& l, const std::string& where, std::vector<std::string>& errors) {
            if (l.SceneName.empty())
                errors.push_back(where +
                                 ": EnvironmentSceneLoadManager.SceneName is empty; it names the environment scene "
                                 "to add");
        });
}

}  // namespace game
