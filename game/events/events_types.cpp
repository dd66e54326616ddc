/*
 * Makes the story triggers known to the type registry under the names scene data uses, and adds
 * two checks on how a scene is wired. The checks append readable messages to a shared error list
 * and leave the scene as it is. Each message begins with the place it was given, so several
 * problems can be reported together.
 */
#include "game/events/events_types.h"

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "game/common/scene_check.h"
#include "game/events/fuse_circuit.h"
#include "game/events/obstacles.h"
#include "game/events/player_detect_trigger.h"
#include "game/events/player_set_after_death.h"
#include "game/events/second_time_vessa_active.h"
#include "game/events/vessa_active.h"
#include "game/sound_light/light_manager.h"

namespace game {

// The strings are the names the types are registered under, so renaming a class must not change
// its string while scene data still uses it.
void registerEventsTypes(engine::TypeRegistry& types) {
    types.add<Obstacles>("Obstacles");
    types.add<FuseCircuit>("FuseCircuit");
    types.add<VessaActive>("VessaActive");
    types.add<PlayerDetectTrigger>("PlayerDetectTrigger");
    types.add<SecondTimeVessaActive>("SecondTimeVessaActive");
    types.add<PlayerSetAfterDeath>("PlayerSetAfterDeath");

    // Without its fuse box a chase has no way out, and the detection has no lever to trip.
    AddSceneCheck<PlayerDetectTrigger>(
        types, [](const PlayerDetectTrigger& t, const std::string& where, std::vector<std::string>& errors) {
            if (!t.Fuse)
                errors.push_back(where +
                                 ": PlayerDetectTrigger.Fuse is not set; the chase it starts could never be "
                                 "ended at the fuse box");
        });
    // The arrival blinks a fixed light: the scene's light manager must list it.
    AddSceneCheck<VessaActive>(types, [](const VessaActive&, const engine::Scene& scene, const std::string& where,
                                         std::vector<std::string>& errors) {
        // The index can be judged only against the scene's own light list; a scene without a
        // LightManager gets no message from this check.
        const LightManager* lights = LightManager::InScene(scene);
        // Valid indices end at size - 1, hence <=: a list as long as kBlinkLight is still one
        // short. The size is cast to int so that the comparison is signed on both sides.
        if (lights && int(lights->Lights.size()) <= VessaActive::kBlinkLight)
            errors.push_back(where + ": VessaActive blinks light " + std::to_string(VessaActive::kBlinkLight) +
                             ", but LightManager.Lights holds " + std::to_string(lights->Lights.size()) + " (0 to " +
                             std::to_string(int(lights->Lights.size()) - 1) + ")");
    });
}

}  // namespace game
