/*
 * Adds the camera and cutscene components to a type registry, each under a string equal to its
 * class name.
 */
#include "game/camera/camera_types.h"

#include "engine/core/type_registry.h"
#include "game/camera/camera_focus.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_target_set_player.h"
#include "game/camera/main_camera_blend_controller.h"
#include "game/camera/timeline_controller.h"
#include "game/camera/timeline_events.h"
#include "game/camera/timeline_manager.h"

namespace game {

void registerGameCameraTypes(engine::TypeRegistry& types) {
    // The class and the string are given separately, so renaming a class leaves its registered
    // name as it was until the string is edited too.
    types.add<CameraManager>("CameraManager");
    types.add<TimelineController>("TimelineController");
    types.add<TimelineManager>("TimelineManager");
    types.add<TimelineEvents>("TimelineEvents");
    // Focus shots and blend resets.
    types.add<CameraFocus>("CameraFocus");
    types.add<MainCameraBlendController>("MainCameraBlendController");
    types.add<CameraTargetSetPlayer>("CameraTargetSetPlayer");
}

}  // namespace game
