#include "engine/register_engine_types.h"

#include "engine/core/type_registry.h"

// Modules register their own types. DH_HAS_<MODULE> is defined by the build for each module built.
#ifdef DH_HAS_PHYSICS
#include "engine/physics/physics_types.h"
#endif
#ifdef DH_HAS_NAV
#include "engine/nav/nav_types.h"
#endif
#ifdef DH_HAS_INPUT
#include "engine/input/input_types.h"
#endif
#ifdef DH_HAS_CHARACTER
#include "engine/character/character_types.h"
#endif
#ifdef DH_HAS_UI
#include "engine/ui/ui_types.h"
#endif
#ifdef DH_HAS_AUDIO
#include "engine/audio/audio_types.h"
#endif
#ifdef DH_HAS_RENDER
#include "engine/render/render_types.h"
#endif
#ifdef DH_HAS_ANIM
#include "engine/anim/anim_types.h"
#endif
#ifdef DH_HAS_CAMERA
#include "engine/camera/camera_types.h"
#endif
#ifdef DH_HAS_TIMELINE
#include "engine/timeline/timeline_types.h"
#endif

namespace engine {

void registerEngineTypes(TypeRegistry& types) {
    (void)types;
#ifdef DH_HAS_PHYSICS
    registerPhysicsTypes(types);
#endif
#ifdef DH_HAS_NAV
    registerNavTypes(types);
#endif
#ifdef DH_HAS_INPUT
    registerInputTypes(types);
#endif
#ifdef DH_HAS_CHARACTER
    registerCharacterTypes(types);
#endif
#ifdef DH_HAS_UI
    registerUiTypes(types);
#endif
#ifdef DH_HAS_AUDIO
    registerAudioTypes(types);
#endif
#ifdef DH_HAS_RENDER
    registerRenderTypes(types);
#endif
#ifdef DH_HAS_ANIM
    registerAnimTypes(types);
#endif
#ifdef DH_HAS_CAMERA
    registerCameraTypes(types);
#endif
#ifdef DH_HAS_TIMELINE
    registerTimelineTypes(types);
#endif
}

}  // namespace engine
