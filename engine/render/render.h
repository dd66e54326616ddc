#pragma once
// The world's render data (`world.get<Render>()`): shared materials by name, meshes, the scene
// ambient light, and the lights, cameras and renderers the desktop front end draws.
//
// Ambient light comes from the scene section
//   "ambient": { "color": [r, g, b] or [r, g, b, a], "intensity": x }
// A scene loaded as the active scene sets it (keys it leaves out take the defaults); a scene
// added beside it changes it only when it has the section. Game code may set it at any time.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class ReadContext;

class Render final : public Service {
public:
    static constexpr Color kDefaultAmbientColor{0.2f, 0.2f, 0.2f, 1};
    static constexpr float kDefaultAmbientIntensity = 1;

    explicit Render(World& world);

    // ---- materials ----
    // The shared material of that name, made with defaults on first mention.
    std::shared_ptr<Material> GetMaterial(const std::string& name);
    std::shared_ptr<Material> FindMaterial(std::string_view name) const;
    // Sets up the shared material named by `def` (made if new). A different definition of a
    // name already defined is refused with a warning naming `where`; the first one stays.
    std::shared_ptr<Material> DefineMaterial(const MaterialDef& def, const std::string& where);

    // ---- meshes ----
    // A registered mesh, else the primitive of that name (made once), else for a name ending in
    // ".gltf" or ".glb" the glTF file <assets>/meshes/<name> (read once; an error logged when it
    // cannot be), else null.
    std::shared_ptr<const Mesh> FindMesh(std::string_view name);
    // The folder holding meshes/ (default "assets").
    void SetAssetFolder(std::filesystem::path folder) { assetFolder_ = std::move(folder); }
    void RegisterMesh(std::shared_ptr<const Mesh> mesh);

    // ---- what is drawn ----
    // Lights that are on, renderers that are visible, in load and hierarchy order.
    std::vector<Light*> lights() const;
    std::vector<Renderer*> renderers() const;
    // The first enabled camera on an active object tagged "MainCamera", or null.
    Camera* mainCamera() const;

    // ---- ambient ----
    const Color& ambientColor() const { return ambientColor_; }
    void SetAmbientColor(const Color& c) { ambientColor_ = c; }
    float ambientIntensity() const { return ambientIntensity_; }
    // Negative intensities are clamped to 0.
    void SetAmbientIntensity(float intensity);

    void OnSceneLoaded(Scene& scene) override;

    // Checks an "ambient" section (registered with the type registry).
    static void ValidateAmbient(const json& section, ReadContext& ctx);

private:
    void ApplyAmbient(const Scene& scene, bool active);

    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
    std::unordered_map<std::string, MaterialDef> defined_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes_;
    std::filesystem::path assetFolder_ = "assets";
    Color ambientColor_ = kDefaultAmbientColor;
    float ambientIntensity_ = kDefaultAmbientIntensity;
};

}  // namespace engine
