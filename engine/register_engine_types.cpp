#include "engine/register_engine_types.h"

#include "engine/core/type_registry.h"

// Modules register their own types; a module that is not built is simply not listed.
#if __has_include("engine/physics/physics_types.h")
#include "engine/physics/physics_types.h"
#define DH_HAS_PHYSICS 1
#endif
#if __has_include("engine/nav/nav_types.h")
#include "engine/nav/nav_types.h"
#define DH_HAS_NAV 1
#endif
#if __has_include("engine/input/input_types.h")
#include "engine/input/input_types.h"
#define DH_HAS_INPUT 1
#endif
#if __has_include("engine/character/character_types.h")
#include "engine/character/character_types.h"
#define DH_HAS_CHARACTER 1
#endif
#if __has_include("engine/ui/ui_types.h")
#include "engine/ui/ui_types.h"
#define DH_HAS_UI 1
#endif
#if __has_include("engine/audio/audio_types.h")
#include "engine/audio/audio_types.h"
#define DH_HAS_AUDIO 1
#endif
#if __has_include("engine/render/render_types.h")
#include "engine/render/render_types.h"
#define DH_HAS_RENDER 1
#endif
#if __has_include("engine/anim/anim_types.h")
#include "engine/anim/anim_types.h"
#define DH_HAS_ANIM 1
#endif
#if __has_include("engine/camera/camera_types.h")
#include "engine/camera/camera_types.h"
#define DH_HAS_CAMERA 1
#endif
#if __has_include("engine/timeline/timeline_types.h")
#include "engine/timeline/timeline_types.h"
#define DH_HAS_TIMELINE 1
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
