#pragma once
// What mesh and skinned-mesh renderers share: their material slots, and `enabled`.
// sharedMaterial() is what the renderer draws with; material() gives the renderer its own
// instance (a copy of the shared material, made on first request and reused after), which
// then takes the slot: changing it leaves the shared material and every other renderer alone.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // The first slot's material (null without slots), and every slot's.
    std::shared_ptr<Material> sharedMaterial();
    std::vector<std::shared_ptr<Material>> sharedMaterials();
    // Puts `m` in the first slot (adding one when there is none) / replaces every slot.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    // The renderer's own instance of the first slot's material (a default material when there
    // are no slots), and of every slot's.
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    size_t materialCount() const { return slots_.size(); }

    // Drawn when enabled on an object active in hierarchy.
    bool isVisible() const { return isActiveAndEnabled(); }

    static void Describe(TypeBuilder<Renderer>& t);

protected:
    Renderer() = default;

private:
    void Resolve(MaterialRef& slot);
    std::shared_ptr<Material> Own(MaterialRef& slot);

    std::vector<MaterialRef> slots_;
    std::vector<std::shared_ptr<Material>> own_;  // instances this renderer made (Instantiate does not copy them)
};

}  // namespace engine
