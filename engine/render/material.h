#pragma once
// Materials: a colour, an emission colour and shader keywords ("_EMISSION" makes a surface
// glow). Shared materials live in the Render service by name; a renderer can take its own
// instance (Renderer::material()) so that changing it affects that renderer only.
//
// In scene data a renderer lists its materials by name, or defines one inline:
//   "materials": [ "Wood",
//                  { "name": "LampGlass", "color": [1, 0.9, 0.7], "emission": [1, 0.8, 0.5],
//                    "keywords": ["_EMISSION"] },
//                  { "name": "Wallpaper", "texture": "wallpaper.png" } ]
// A definition sets up the shared material of that name for every renderer that uses it; a
// second, different definition of the same name is refused with a warning.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_registry.h"

namespace engine {

struct MaterialDef {
    std::string name;
    std::optional<Color> color;
    std::optional<Color> emission;
    std::optional<std::string> texture;
    std::optional<std::vector<std::string>> keywords;
    friend bool operator==(const MaterialDef&, const MaterialDef&) = default;
};

class Material {
public:
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    Color color{1, 1, 1, 1};
    Color emissionColor{0, 0, 0, 1};
    // An image under assets/textures/ (name with its extension), tinted by `color`; empty: none.
    // Meshes carry no texture coordinates, so the desktop renderer maps it from world space.
    std::string texture;

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // Sets what the definition gives (keywords replace the current set).
    void Apply(const MaterialDef& def);

private:
    std::set<std::string, std::less<>> keywords_;
};

// One material slot of a renderer: the scene data's name or definition, and the material
// it resolves to (shared, or the renderer's own instance).
struct MaterialRef {
    std::string name;
    std::optional<MaterialDef> def;
    std::shared_ptr<Material> material;
};

template <>
struct FieldCodec<MaterialRef> {
    static void read(const json& j, MaterialRef& v, ReadContext& ctx);
    static json write(const MaterialRef& v, const TypeRegistry&);
    static void copy(const MaterialRef& s, MaterialRef& d, const RefRemap&) { d = s; }
};

}  // namespace engine
