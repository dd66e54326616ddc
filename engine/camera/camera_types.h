#pragma once
namespace engine {
class TypeRegistry;
// Registers VirtualCamera and CameraBrain, the BlendStyle and CameraUpdateMethod enumerations
// and the CameraBlendState record (brain state in dumps).
void registerCameraTypes(TypeRegistry& types);
}  // namespace engine
