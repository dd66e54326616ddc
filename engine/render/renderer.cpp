/*
 * Turns a renderer's material slots into materials on demand. A slot holds a name or a definition
 * until it is first read; Resolve then asks the world's Render service and keeps the pointer in
 * the slot. The shared getters return that pointer, while material() and materials() replace it
 * with a private copy recorded in own_.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/render.h"

namespace engine {

void Renderer::Describe(TypeBuilder<Renderer>& t) { t.field("materials", &Renderer::slots_); }

void Renderer::Resolve(MaterialRef& slot) {
    if (slot.material) return;
    Render& render = world().get<Render>();
    if (slot.def) slot.material = render.DefineMaterial(*slot.def, gameObject().path());
    else slot.material = render.GetMaterial(slot.name.empty() ? "Default" : slot.name);
}

std::shared_ptr<Material> Renderer::sharedMaterial() {
    if (slots_.empty()) return nullptr;
    Resolve(slots_[0]);
    return slots_[0].material;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& s : slots_) {
        Resolve(s);
        out.push_back(s.material);
    }
    return out;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (slots_.empty()) slots_.emplace_back();
    MaterialRef& s = slots_[0];
    // Resolve prefers a definition to a name, so with a null `m` a leftover one would come back
    // instead of "Default".
    s.def.reset();
    s.name = m ? m->name : std::string();
    s.material = std::move(m);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    slots_.clear();
    for (auto& m : ms) {
        MaterialRef s;
        s.name = m ? m->name : std::string();
        s.material = std::move(m);
        slots_.push_back(std::move(s));
    }
}

std::shared_ptr<Material> Renderer::Own(MaterialRef& slot) {
    Resolve(slot);
    // Compares pointers, not names: an instance made here is reused, while one made by another
    // renderer and assigned here is copied again.
    if (std::find(own_.begin(), own_.end(), slot.material) != own_.end()) return slot.material;
    auto inst = std::make_shared<Material>(*slot.material);
    inst->name = slot.material->name + " (Instance)";
    slot.material = inst;
    own_.push_back(inst);
    return inst;
}

std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty()) slots_.emplace_back();
    return Own(slots_[0]);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& s : slots_) out.push_back(Own(s));
    return out;
}

}  // namespace engine
