/*
 * Calls the registration function of one game area after another, so that a single call fills the
 * registry passed in. A new area needs its own call here.
 */
#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/ai/ai_types.h"
#include "game/camera/camera_types.h"
#include "game/events/events_types.h"
#include "game/frame/frame_types.h"
#include "game/hud/hud_types.h"
#include "game/interaction/interaction_types.h"
#include "game/level/level_types.h"
#include "game/menus/menus_types.h"
#include "game/sound_light/sound_light_types.h"
#include "game/story/story_types.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
    // Goes first, so the sound ids and the audio manager are registered before the later groups
    // run.
    registerSoundLightTypes(types);
    registerFrameTypes(types);
    registerLevelTypes(types);
    registerHudTypes(types);
    registerGameCameraTypes(types);
    registerStoryTypes(types);
    registerInteractionTypes(types);
    registerAiTypes(types);
    registerEventsTypes(types);
    // Front end: main menu, settings, level selection.
    registerMenusTypes(types);
}

}  // namespace game
