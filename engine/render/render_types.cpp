/*
 * Fills the type registry it is given with the render components, their two enums and the check
 * for the scene's ambient section, so scene data can refer to them by name.
 */
#include "engine/render/render_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types) {
    types.enumeration<LightType>("LightType", {{"Point", 0}, {"Spot", 1}, {"Directional", 2}});
    types.enumeration<ParticleStopAction>("ParticleStopAction", {{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
    types.add<Renderer>("Renderer");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.add<Light>("Light");
    types.add<Camera>("Camera");
    types.add<ParticleSystem>("ParticleSystem");
    // ValidateAmbient is static, so a section can be checked without a Render instance.
    types.addSection("ambient", &Render::ValidateAmbient);
}

}  // namespace engine
