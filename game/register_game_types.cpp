#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/camera/camera_types.h"
#include "game/frame/frame_types.h"
#include "game/hud/hud_types.h"
#include "game/interaction/interaction_types.h"
#include "game/level/level_types.h"
#include "game/sound_light/sound_light_types.h"
#include "game/story/story_types.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
    registerSoundLightTypes(types);
    registerFrameTypes(types);
    registerLevelTypes(types);
    registerHudTypes(types);
    registerGameCameraTypes(types);
    registerStoryTypes(types);
    registerInteractionTypes(types);
}

}  // namespace game
