#pragma once
namespace engine {
class TypeRegistry;
// Registers "Renderer" (the abstract base), "MeshRenderer", "SkinnedMeshRenderer", "Light",
// "Camera", "ParticleSystem", the enums "LightType" and "ParticleStopAction", and the scene
// section "ambient".
void registerRenderTypes(TypeRegistry& types);
}  // namespace engine
