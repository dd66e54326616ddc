#pragma once
// Draws the world's render data with OpenGL (3.3 core or ES 3.0): the renderers' meshes in their
// materials (colour, a texture mapped from world space, "_EMISSION"), the nearest lights of each
// object (point, spot, directional; at most kMaxLightsPerDraw), the scene's ambient light, the
// main camera (the camera brain's field of view when it has one) and particles. The look is
// banded ("toon") diffuse that fades into darkness with distance, scaled by a brightness.
//
// There are no shadows, but a wall stops a lamp: a light lights an object only when the line from
// the light to the nearest point of the object's bounds, or to their centre, crosses no wall
// (a static collider on kWallLayer). The answer is kept until the light or the object has moved
// a few centimetres.
//
// Objects outside the view are culled; the rest are grouped by mesh, material and light set and
// drawn instanced, so a house of a few thousand objects is a few dozen draw calls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl/gl_util.h"

namespace engine {

class World;
struct Mesh;

struct SceneLook {
    float brightness = 1;         // multiplies the lit colour
    float fieldOfViewOffset = 0;  // degrees added to the camera's
    float darknessStart = 6;      // metres from the camera where surfaces start to fade
    float darknessEnd = 30;       // ... and where they are black
    int bands = 4;                // steps of the diffuse light
    // The least ambient light drawn: with every lamp out, eyes that have adjusted still make
    // out the walls nearest to them, faintly, in a cold tone.
    Color nightFloor{0.14f, 0.15f, 0.21f, 1};
};

struct SceneDrawStats {
    int renderers = 0;   // visible renderers with a mesh
    int culled = 0;      // of those, outside the view
    int drawn = 0;       // drawn
    int drawCalls = 0;
    int lights = 0;      // lights that are on
    int particles = 0;
    bool hasCamera = false;
};

class GlSceneRenderer {
public:
    static constexpr int kMaxLightsPerDraw = 8;
    // The layer of the house's walls and furniture.
    static constexpr int kWallLayer = 8;

    // Null, with `error` set, when the shaders do not build. Needs a current GL context.
    static std::unique_ptr<GlSceneRenderer> Create(std::string& error);
    ~GlSceneRenderer();

    // Textures are looked up as <assets>/textures/<name>.
    void SetAssetFolder(std::filesystem::path folder) { assets_ = std::move(folder); }

    // Clears and draws the 3D view into the current framebuffer of `width` × `height` pixels.
    SceneDrawStats Draw(World& world, int width, int height, const SceneLook& look);

    // World-space line segments (pairs of points) drawn over the last view, for debug overlays.
    void DrawLines(const std::vector<Vec3>& points, const Color& color);
    const Mat4& viewProjection() const { return viewProj_; }

private:
    GlSceneRenderer() = default;
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    };
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    const gl::Texture* TextureOf(const std::string& name);

    unsigned program_ = 0, particleProgram_ = 0, lineProgram_ = 0;
    unsigned instanceVbo_ = 0, particleVao_ = 0, particleVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, gl::Texture> textures_;
    std::filesystem::path assets_ = "assets";
    Mat4 viewProj_{1};
    std::vector<float> instanceData_;

    // Whether a light reaches an object past the walls, with the poses it was worked out for.
    struct Sight {
        Vec3 light{0, 0, 0}, boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
        bool seen = true;
        bool computed = false;
    };
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 ^ std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<std::pair<const void*, const void*>, Sight, PairHash> sights_;
    const World* sightWorld_ = nullptr;
};

}  // namespace engine
