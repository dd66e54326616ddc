/*
 * Describes the camera components to a type registry, together with the enumerations and the blend
 * state that go with them.
 */
#include "engine/camera/camera_types.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerCameraTypes(TypeRegistry& types) {
    // Shares its table with the scene reader for blends, so a name added there is known in both
    // places.
    types.enumeration<BlendStyle>("BlendStyle", BlendStyleNames());
    types.enumeration<CameraUpdateMethod>("CameraUpdateMethod",
                                          {{"FixedUpdate", int(CameraUpdateMethod::FixedUpdate)},
                                           {"LateUpdate", int(CameraUpdateMethod::LateUpdate)},
                                           {"SmartUpdate", int(CameraUpdateMethod::SmartUpdate)},
                                           {"ManualUpdate", int(CameraUpdateMethod::ManualUpdate)}});
    // Members are listed by hand, so one added to the struct stays out of the record until it is
    // added here as well.
    types.record<CameraBlendState>("CameraBlendState")
        .field("from", &CameraBlendState::from)
        .field("to", &CameraBlendState::to)
        .field("elapsed", &CameraBlendState::elapsed)
        .field("duration", &CameraBlendState::duration)
        .field("style", &CameraBlendState::style)
        .field("progress", &CameraBlendState::progress)
        .field("weight", &CameraBlendState::weight);
    types.add<VirtualCamera>("VirtualCamera");
    types.add<CameraBrain>("CameraBrain");
}

}  // namespace engine
