/*
 * Reads a renderer's material slots from scene data, writes them back, and applies definitions to
 * materials. Reading fills only the name and the optional definition and leaves the material
 * pointer null; Render::DefineMaterial later passes a definition to Apply. Writing turns a slot
 * back into the short or the inline form.
 */
#include "engine/render/material.h"

namespace engine {

void Material::DisableKeyword(std::string_view keyword) {
    // The set's transparent comparison lets find take the view without building a string; erasing
    // through the iterator also makes an absent keyword a no-op.
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

void Material::Apply(const MaterialDef& def) {
    if (def.color) color = *def.color;
    if (def.emission) emissionColor = *def.emission;
    if (def.texture) texture = *def.texture;
    if (def.keywords) keywords_ = std::set<std::string, std::less<>>(def.keywords->begin(), def.keywords->end());
}

void FieldCodec<MaterialRef>::read(const json& j, MaterialRef& v, ReadContext& ctx) {
    // Starts from an empty slot, so an early return leaves no old definition or resolved material
    // behind.
    v = MaterialRef();
    if (j.is_string()) {
        v.name = j.get<std::string>();
        if (v.name.empty()) ctx.Error("a material name is a non-empty text");
        return;
    }
    if (!j.is_object()) {
        ctx.Error("expected a material name or {\"name\", \"color\", \"emission\", \"texture\", \"keywords\"}, found " + codec::Describe(j));
        return;
    }
    MaterialDef def;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        const std::string& k = it.key();
        if (k == "name") {
            if (!it->is_string() || it->get<std::string>().empty()) ctx.Error("a material name is a non-empty text");
            else def.name = it->get<std::string>();
        } else if (k == "color" || k == "emission") {
            Color c;
            // Errors pile up over the whole read, so comparing counts tells whether this one
            // colour failed; a failed colour stays unset in the definition.
            const size_t before = ctx.errors.size();
            FieldCodec<Color>::read(*it, c, ctx);
            if (ctx.errors.size() == before) (k == "color" ? def.color : def.emission) = c;
        } else if (k == "texture") {
            if (!it->is_string()) ctx.Error("a texture is the name of an image under assets/textures/");
            else def.texture = it->get<std::string>();
        } else if (k == "keywords") {
            std::vector<std::string> words;
            FieldCodec<std::vector<std::string>>::read(*it, words, ctx);
            def.keywords = std::move(words);
        } else if (k != "comment") {
            ctx.Error("unknown material key \"" + k + "\" (name, color, emission, texture, keywords)");
        }
    }
    if (!j.contains("name")) ctx.Error("a material definition needs a \"name\"");
    v.name = def.name;
    v.def = std::move(def);
}

json FieldCodec<MaterialRef>::write(const MaterialRef& v, const TypeRegistry& types) {
    // A resolved material's current name wins over the name that was read, but only in the short
    // form; an inline definition is written with its own name.
    const std::string& name = v.material ? v.material->name : v.name;
    if (!v.def) return name;
    json o = {{"name", v.def->name}};
    if (v.def->color) o["color"] = FieldCodec<Color>::write(*v.def->color, types);
    if (v.def->emission) o["emission"] = FieldCodec<Color>::write(*v.def->emission, types);
    if (v.def->texture) o["texture"] = *v.def->texture;
    if (v.def->keywords) o["keywords"] = *v.def->keywords;
    return o;
}

}  // namespace engine
