/*
 * Gives the main camera's brain a new default blend on request, reaching the brain through
 * CameraManager.
 */
#include "game/camera/main_camera_blend_controller.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/type_registry.h"
#include "game/camera/camera_manager.h"

namespace game {

void MainCameraBlendController::Describe(engine::TypeBuilder<MainCameraBlendController>& t) {
    t.field("Blend", &MainCameraBlendController::Blend).op("setCamera", &MainCameraBlendController::setCamera);
}

void MainCameraBlendController::setCamera() {
    CameraManager* cameras = CameraManager::Instance(world());
    engine::CameraBrain* brain = cameras ? cameras->CameraBrain.get() : nullptr;
    // CameraManager's own Instance never creates a manager, so null is possible; with no manager
    // or no brain the call changes nothing.
    if (!brain) return;
    brain->SetEnabled(false);
    brain->defaultBlend = Blend;
    brain->SetEnabled(true);
}

}  // namespace game
