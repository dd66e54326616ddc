#pragma once
// Draws the UI service's draw list (screen-space canvases, back to front) over the 3D view:
// images with their sprites (generated ones, or <assets>/ui/<sprite>.png), plain rectangles,
// filled images, and text labels through SDL2_ttf with DejaVu Sans. Colours already carry the
// button states and the canvas groups' alpha; sizes are already scaled from the canvases'
// reference resolutions. World-space canvases are not drawn.
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/gl/gl_util.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

class World;

struct UiDrawStats {
    int images = 0;
    int texts = 0;
};

class GlUiRenderer {
public:
    // Null, with `error` set, when the shaders do not build or no font can be opened.
    static std::unique_ptr<GlUiRenderer> Create(const std::filesystem::path& assets, std::string& error);
    ~GlUiRenderer();

    UiDrawStats Draw(World& world, int width, int height);

    // For overlays drawn by the front end itself (captions, the debug overlay). Screen pixels,
    // origin bottom-left.
    void Begin(int width, int height);
    void FillRect(const Rect& r, const Color& c);
    // A sprite stretched over `r` and tinted (a plain rectangle when there is no such sprite).
    void DrawSprite(const std::string& name, const Rect& r, const Color& c);
    void DrawText(const std::string& text, const Rect& r, float pixelSize, TextAnchor anchor, const Color& c);
    // Width and height of a line of text.
    Vec2 MeasureText(const std::string& text, float pixelSize);

    // Registers (or replaces) a sprite from RGBA pixels.
    void RegisterSprite(const std::string& name, const std::uint8_t* rgba, int width, int height);
    bool HasSprite(const std::string& name);

    // Rich-text tags (<b>, <color=...>, ...) left out.
    static std::string StripTags(const std::string& text);

private:
    GlUiRenderer() = default;
    struct CachedText {
        gl::Texture texture;
        std::list<std::string>::iterator age;
    };
    const gl::Texture* Sprite(const std::string& name);
    const gl::Texture* TextTexture(const std::string& text, int pixelSize, int wrapWidth, TextAnchor anchor);
    void* Font(int pixelSize);
    void Quad(const Rect& r, Vec2 uvMin, Vec2 uvMax, const Color& c, const gl::Texture* tex, int mode, float fill = 1);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int width_ = 1, height_ = 1;
    std::filesystem::path assets_;
    std::filesystem::path fontFile_;
    std::unordered_map<std::string, gl::Texture> sprites_;
    std::unordered_map<int, void*> fonts_;
    std::unordered_map<std::string, CachedText> texts_;
    std::list<std::string> textAge_;  // most recently used first
};

}  // namespace engine
