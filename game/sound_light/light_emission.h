#pragma once
// Makes a lamp's material glow exactly while its object is active: the renderer's own material
// instance, so other lamps sharing the material keep theirs.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class LightEmission : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> targetRenderer;

    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<engine::Material>& material() const { return targetMaterial; }

    static void Describe(engine::TypeBuilder<LightEmission>& t);

    static constexpr const char* kEmission = "_EMISSION";

private:
    std::shared_ptr<engine::Material> targetMaterial;
};

}  // namespace game
