/*
 * Holds what renderers share: materials and meshes by name, and the ambient light. Materials are
 * made on first request and set up by their first definition, while meshes are looked up among the
 * stored ones, then the primitives, then the asset files. Ambient settings come from the loaded
 * scenes, with the active scene treated differently from the others. The light, renderer and
 * camera queries search the world on each call and keep no list.
 */
#include "engine/render/render.h"

#include "engine/render/gltf_mesh.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace engine {

Render::Render(World& world) : Service(world) {
    // Made on first use, perhaps after scenes loaded: take the ambient they set.
    SceneManager& scenes = world.scenes();
    // Passing false skips the defaults, so each scene changes only what its section gives, and a
    // later scene overrides an earlier one.
    for (const auto& s : scenes.loaded())
        if (s->live()) ApplyAmbient(*s, false);
}

std::shared_ptr<Material> Render::GetMaterial(const std::string& name) {
    // The index operator adds a null entry for a new name, which the next line fills; later calls
    // return the same material.
    auto& m = materials_[name];
    if (!m) m = std::make_shared<Material>(name);
    return m;
}

std::shared_ptr<Material> Render::FindMaterial(std::string_view name) const {
    auto it = materials_.find(std::string(name));
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> Render::DefineMaterial(const MaterialDef& def, const std::string& where) {
    // The material may already exist because something asked for it by name; applying the
    // definition to that same object updates everyone who holds it.
    auto m = GetMaterial(def.name);
    auto it = defined_.find(def.name);
    if (it != defined_.end()) {
        // An identical repeat passes silently, so several renderers can carry the same inline
        // definition.
        if (!(it->second == def))
            world().log().Warning("Material \"" + def.name + "\" is defined again, differently, by " + where +
                                  "; the first definition stays");
        return m;
    }
    defined_.emplace(def.name, def);
    m->Apply(def);
    return m;
}

std::shared_ptr<const Mesh> Render::FindMesh(std::string_view name) {
    // Stored meshes come first, so one registered as "Cube" takes the place of the primitive.
    auto it = meshes_.find(std::string(name));
    if (it != meshes_.end()) return it->second;
    std::shared_ptr<const Mesh> p = Meshes::Primitive(name);
    const std::filesystem::path file(name);
    if (!p && (file.extension() == ".gltf" || file.extension() == ".glb")) {
        std::string error;
        p = LoadGltfMesh(assetFolder_ / "meshes" / file, std::string(name), error);
        if (!p) world().log().Error("mesh " + std::string(name) + ": " + error);
    }
    // Only a mesh that was found is stored; after a failure the next call tries again.
    if (p) meshes_.emplace(std::string(name), p);
    return p;
}

void Render::RegisterMesh(std::shared_ptr<const Mesh> mesh) {
    // Replaces a mesh of the same name, though a MeshRenderer that has already resolved the old
    // one keeps it. The move empties the pointer only inside the assignment, after mesh->name has
    // picked the entry.
    if (mesh) meshes_[mesh->name] = std::move(mesh);
}

std::vector<Light*> Render::lights() const {
    std::vector<Light*> out;
    for (Light* l : world().FindObjectsOfType<Light>())
        if (l->isOn()) out.push_back(l);
    return out;
}

std::vector<Renderer*> Render::renderers() const {
    std::vector<Renderer*> out;
    for (Renderer* r : world().FindObjectsOfType<Renderer>())
        if (r->isVisible()) out.push_back(r);
    return out;
}

Camera* Render::mainCamera() const {
    Camera* found = nullptr;
    world().ForEachObject([&](GameObject& go) {
        // Returning true continues the search. A tagged object without an enabled camera does not
        // end it, so a later tagged object can still supply one.
        if (!go.CompareTag("MainCamera")) return true;
        for (Camera* c : go.GetComponents<Camera>())
            if (c->enabled()) { found = c; break; }
        return found == nullptr;
    }, false);
    return found;
}

void Render::SetAmbientIntensity(float intensity) {
    // Negative, infinite and NaN values all become 0.
    ambientIntensity_ = std::isfinite(intensity) && intensity > 0 ? intensity : 0;
}

void Render::OnSceneLoaded(Scene& scene) {
    // After a load the scene manager has an active scene, so asking for it makes none.
    ApplyAmbient(scene, &world().scenes().active() == &scene);
}

// The active scene starts from the defaults, any other from the current values. A section with
// only an intensity of 0.5 therefore resets the colour to the default in the active scene but
// leaves it alone in another.
void Render::ApplyAmbient(const Scene& scene, bool active) {
    const json& a = scene.section("ambient");
    if (!a.is_object()) {
        if (active) {
            ambientColor_ = kDefaultAmbientColor;
            ambientIntensity_ = kDefaultAmbientIntensity;
        }
        return;
    }
    // The section was checked when the scene was read.
    ReadContext ctx(world().types(), scene.file);
    Color c = active ? kDefaultAmbientColor : ambientColor_;
    if (a.contains("color")) FieldCodec<Color>::read(a["color"], c, ctx);
    float intensity = active ? kDefaultAmbientIntensity : ambientIntensity_;
    if (a.contains("intensity")) FieldCodec<float>::read(a["intensity"], intensity, ctx);
    // Both values are read into locals first, so an error in either leaves the current ambient
    // untouched.
    if (!ctx.ok()) return;
    ambientColor_ = c;
    SetAmbientIntensity(intensity);
}

void Render::ValidateAmbient(const json& section, ReadContext& ctx) {
    if (!section.is_object()) {
        ctx.Error("\"ambient\" is {\"color\": [r, g, b, a], \"intensity\": x}, found " + codec::Describe(section));
        return;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        if (it.key() == "color") {
            Color c;
            const size_t before = ctx.errors.size();
            FieldCodec<Color>::read(*it, c, ctx);
            // The sign is checked only when the colour itself was read without error, which avoids
            // a second message about the same value.
            if (ctx.errors.size() == before && (c.r < 0 || c.g < 0 || c.b < 0 || c.a < 0))
                ctx.Error("colour parts are not negative");
        } else if (it.key() == "intensity") {
            // The negated comparison also refuses NaN, which `< 0` would let through.
            if (!it->is_number() || !(it->get<double>() >= 0)) ctx.Error("an intensity is a number, 0 or more");
        } else if (it.key() != "comment") {
            ctx.Error("unknown ambient key \"" + it.key() + "\" (color, intensity)");
        }
    }
}

}  // namespace engine
