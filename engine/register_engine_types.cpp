/*
 * Fills one TypeRegistry with the types of the engine's modules by handing it to each module's
 * register function in turn, physics first and timeline last.
 */
#include "engine/register_engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/camera/camera_types.h"
#include "engine/character/character_types.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/timeline/timeline_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

// Keeps no hold on the registry after the call. A module's types reach it only through the calls
// listed here.
void registerEngineTypes(TypeRegistry& types) {
    registerPhysicsTypes(types);
    registerNavTypes(types);
    registerInputTypes(types);
    registerCharacterTypes(types);
    registerUiTypes(types);
    registerAudioTypes(types);
    registerRenderTypes(types);
    registerAnimTypes(types);
    registerCameraTypes(types);
    registerTimelineTypes(types);
}

}  // namespace engine
