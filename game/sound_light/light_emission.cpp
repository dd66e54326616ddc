/*
 * Turns the emission keyword on in OnEnable and off in OnDisable, which works on the material kept
 * by OnEnable and does nothing when there is none.
 */
#include "game/sound_light/light_emission.h"

#include "engine/core/type_registry.h"

namespace game {

void LightEmission::Describe(engine::TypeBuilder<LightEmission>& t) {
    t.field("targetRenderer", &LightEmission::targetRenderer);
}

void LightEmission::OnEnable() {
    if (!targetRenderer) return;
    targetMaterial = targetRenderer->material();
    if (targetMaterial) targetMaterial->EnableKeyword(kEmission);
}

void LightEmission::OnDisable() {
    if (targetMaterial) targetMaterial->DisableKeyword(kEmission);
}

}  // namespace game
