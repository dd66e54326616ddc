/*
 * Turns the UI draw list into screen-space quads, with one draw call per quad through a single
 * shader whose mode picks plain colour, sprite, text or radial fill. Draw calls Begin to set the
 * GL state, then sends labels through DrawText and images straight to Quad. Sprites, fonts and
 * rendered text are cached in maps, so a texture is built on first use and reused in later frames.
 * FillRect, DrawSprite and DrawText rely on the program, vertex array and buffer that Begin binds,
 * so a caller drawing its own overlay must call Begin first, and again after Draw.
 */
#include "engine/render/gl/gl_ui_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/gl/ui_images.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// Maps pixels to clip space: on a 1920 pixel wide screen x = 960 becomes 0 and x = 1920 becomes 1.
// Neither source has a #version line, because BuildProgram puts one in front.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 plain colour, 1 sprite, 2 text (coverage in alpha), 3 sprite filled radially.
const char* kFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform int uMode;
uniform float uFill;
uniform sampler2D uTexture;
void main() {
    vec4 c = uColor;
    if (uMode == 1 || uMode == 3) c *= texture(uTexture, vUv);
    if (uMode == 2) c.a *= texture(uTexture, vUv).a;
    if (uMode == 3) {
        // Clockwise from the top.
        vec2 d = vUv - vec2(0.5);
        float a = atan(d.x, -d.y) / 6.2831853 + 0.5;
        if (a > uFill) discard;
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

// Upper bound on cached text textures. A label that changes often, such as a counter, makes a new
// entry for each value, so without a bound the cache would keep growing.
constexpr size_t kTextCacheSize = 256;

}  // namespace

// Returning null on a failure also destroys the partly built renderer. The destructor can run
// then, because GL ignores deletes of the name 0. A GL context must be current.
std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(const std::filesystem::path& assets, std::string& error) {
    std::unique_ptr<GlUiRenderer> r(new GlUiRenderer());
    r->assets_ = assets;
    std::error_code ec;
    // The font in the asset folder wins over the system ones, which are tried in order until one
    // exists. The error_code overload keeps a failed file check from throwing.
    if (std::filesystem::exists(assets / "fonts" / "DejaVuSans.ttf", ec)) r->fontFile_ = assets / "fonts" / "DejaVuSans.ttf";
    for (const char* f : kFontFiles)
        if (r->fontFile_.empty() && std::filesystem::exists(f, ec)) r->fontFile_ = f;
    if (r->fontFile_.empty()) {
        error = "no DejaVu Sans font (install fonts-dejavu-core)";
        return nullptr;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the text renderer cannot start: ") + TTF_GetError();
        return nullptr;
    }
    r->program_ = gl::BuildProgram(kVertex, kFragment, error);
    if (!r->program_) return nullptr;
    gl::MakeFloatVertexArray(r->vao_, r->vbo_, {2, 2});
    // The generated images go into sprites_ before anything is drawn, so Sprite finds them there
    // and does not look for a PNG of the same name.
    for (const auto& img : ui_images::Generate()) r->RegisterSprite(img.name, img.rgba.data(), img.width, img.height);
    return r;
}

GlUiRenderer::~GlUiRenderer() {
    for (auto& [k, t] : sprites_) gl::DeleteTexture(t);
    for (auto& [k, t] : texts_) gl::DeleteTexture(t.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(f));
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Replacing frees the old texture first, as overwriting the map entry alone would leak it. The
// entry may also be a remembered miss with id 0, which DeleteTexture skips, so a name that was
// missing can still be registered later.
void GlUiRenderer::RegisterSprite(const std::string& name, const std::uint8_t* rgba, int width, int height) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) gl::DeleteTexture(it->second);
    sprites_[name] = gl::MakeTexture(rgba, width, height);
}

bool GlUiRenderer::HasSprite(const std::string& name) { return Sprite(name) != nullptr; }

// Looks in the map first, then for a PNG in the ui folder. A miss is stored as a texture with id 0
// and reported as null. The pointer goes into the map, whose elements do not move when others are
// added.
const gl::Texture* GlUiRenderer::Sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        std::string error;
        gl::Texture t;
        std::error_code ec;
        const auto file = assets_ / "ui" / (name + ".png");
        if (std::filesystem::exists(file, ec)) t = gl::LoadTexture(file, false, error);
        it = sprites_.emplace(name, t).first;  // a missing sprite is looked for once
    }
    return it->second.id ? &it->second : nullptr;
}

// Opens one font per size and keeps it until the destructor. Sizes are clamped to 4..400, so a
// request for 2 shares the font of size 4. A failed open is stored as null and not tried again.
void* GlUiRenderer::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    fonts_[pixelSize] = f;
    return f;
}

// Removes a tag only if its name is in the list, so "<b>Hi</b>" gives "Hi" while "<x>" and a "<"
// with no ">" after it stay as text. The name ends at "=", so "<color=red>" is compared as
// "color". Setting i to the closing bracket lets the loop's ++i step past it.
std::string GlUiRenderer::StripTags(const std::string& text) {
    static const char* kTags[] = {"b", "i", "color", "size", "material", "quad"};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                tag = tag.substr(0, tag.find('='));
                bool known = false;
                for (const char* k : kTags) known = known || tag == k;
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Renders a label once and returns the cached texture afterwards. The key holds all that shapes
// the pixels: size, wrap width, horizontal alignment and text. Colour is left out because the
// shader tints the text, and the vertical part of the anchor because DrawText applies it when
// placing the quad.
const gl::Texture* GlUiRenderer::TextTexture(const std::string& text, int pixelSize, int wrapWidth, TextAnchor anchor) {
    const int h = int(anchor) % 3;
    const std::string key = std::to_string(pixelSize) + "|" + std::to_string(wrapWidth) + "|" + std::to_string(h) + "|" + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Moves the entry to the front of the age list. splice relinks the node without copying,
        // so the iterator stored in the cache entry stays valid.
        textAge_.splice(textAge_.begin(), textAge_, it->second.age);
        return &it->second.texture;
    }
    auto* font = static_cast<TTF_Font*>(Font(pixelSize));
    if (!font || text.empty()) return nullptr;
    TTF_SetFontWrappedAlign(font, h == 0 ? TTF_WRAPPED_ALIGN_LEFT : h == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(std::max(wrapWidth, 0)));
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    // Surface rows may be padded up to pitch, while MakeTexture expects them tightly packed, so
    // they are copied one by one.
    std::vector<std::uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(rgba->w) * 4], static_cast<std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    gl::Texture t = gl::MakeTexture(pixels.data(), rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    // At the limit the least recently used text goes, from the back of the list. texts_ and
    // textAge_ must hold the same keys, so both are changed together here and below.
    if (texts_.size() >= kTextCacheSize) {
        auto last = texts_.find(textAge_.back());
        gl::DeleteTexture(last->second.texture);
        texts_.erase(last);
        textAge_.pop_back();
    }
    textAge_.push_front(key);
    return &(texts_[key] = CachedText{t, textAge_.begin()}).texture;
}

Vec2 GlUiRenderer::MeasureText(const std::string& text, float pixelSize) {
    auto* font = static_cast<TTF_Font*>(Font(int(std::lround(pixelSize))));
    int w = 0, h = 0;
    if (font) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {float(w), float(h)};
}

// Sizes are kept at 1 or more, since the shader divides by uScreen. The buffer is bound as well as
// the vertex array, because a vertex array does not restore the GL_ARRAY_BUFFER binding that Quad
// uploads to.
void GlUiRenderer::Begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uScreen"), float(width_), float(height_));
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

// Draws two triangles, six vertices of position and uv, matching the {2, 2} layout set in Create.
// The bottom corners take uvMax.y and the top ones uvMin.y. Without a texture the mode becomes 0,
// which is how a missing sprite ends up as a plain rectangle.
void GlUiRenderer::Quad(const Rect& r, Vec2 uvMin, Vec2 uvMax, const Color& c, const gl::Texture* tex, int mode, float fill) {
    // Texture rows run from the top; screen y runs up.
    const float v[] = {r.x, r.y, uvMin.x, uvMax.y, r.x + r.width, r.y, uvMax.x, uvMax.y,
                       r.x + r.width, r.y + r.height, uvMax.x, uvMin.y, r.x, r.y, uvMin.x, uvMax.y,
                       r.x + r.width, r.y + r.height, uvMax.x, uvMin.y, r.x, r.y + r.height, uvMin.x, uvMin.y};
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glUniform4f(glGetUniformLocation(program_, "uColor"), c.r, c.g, c.b, c.a);
    glUniform1i(glGetUniformLocation(program_, "uMode"), tex ? mode : 0);
    glUniform1f(glGetUniformLocation(program_, "uFill"), fill);
    if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex->id);
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlUiRenderer::FillRect(const Rect& r, const Color& c) { Quad(r, {0, 0}, {1, 1}, c, nullptr, 0); }

void GlUiRenderer::DrawSprite(const std::string& name, const Rect& r, const Color& c) {
    Quad(r, {0, 0}, {1, 1}, c, Sprite(name), 1);
}

void GlUiRenderer::DrawText(const std::string& text, const Rect& r, float pixelSize, TextAnchor anchor, const Color& c) {
    const int px = int(std::lround(pixelSize));
    if (px < 1 || text.empty()) return;
    const gl::Texture* t = TextTexture(text, px, int(std::max(r.width, 0.0f)), anchor);
    if (!t) return;
    const int a = int(anchor);
    const float w = float(t->width), h = float(t->height);
    // The anchor's remainder by 3 picks left, centre or right, and its quotient top, middle or
    // bottom. A 60 pixel wide text centred in a rectangle at x = 100 with width 200 starts at 100
    // + (200 - 60) / 2 = 170. Rounding to whole pixels keeps linear filtering from blurring the
    // glyphs.
    const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const float y = a / 3 == 0 ? r.y + r.height - h : a / 3 == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    Quad(Rect(std::round(x), std::round(y), w, h), {0, 0}, {1, 1}, c, t, 2);
}

UiDrawStats GlUiRenderer::Draw(World& world, int width, int height) {
    UiDrawStats stats;
    UI* ui = world.find<UI>();
    if (!ui) return stats;
    Begin(width, height);
    for (const UiCanvasDraw& canvas : ui->DrawList()) {
        if (canvas.renderMode != RenderMode::ScreenSpaceOverlay) continue;
        for (const UiDrawItem& item : canvas.items) {
            if (item.kind == UiDrawItem::Kind::Text) {
                const std::string text = item.richText ? StripTags(item.text) : item.text;
                if (text.empty()) continue;
                DrawText(text, item.rect, item.fontSize, item.alignment, item.color);
                ++stats.texts;
                continue;
            }
            const gl::Texture* tex = item.sprite.empty() ? nullptr : Sprite(item.sprite);
            Rect r = item.rect;
            Vec2 uvMin{0, 0}, uvMax{1, 1};
            int mode = 1;
            float fill = 1;
            if (item.imageType == ImageType::Filled) {
                if (item.fillMethod == FillMethod::Radial360) {
                    // The radial fill keeps the whole rectangle and lets the shader discard
                    // fragments by angle; the other methods shrink the rectangle and its uv range
                    // instead.
                    mode = 3;
                    fill = item.fillAmount;
                } else {
                    r = item.visibleRect;
                    uvMin = item.uvMin;
                    uvMax = item.uvMax;
                    // uv y runs up in the item; flip into texture rows.
                    const float y0 = 1 - uvMax.y, y1 = 1 - uvMin.y;
                    // An item range of 0 to 0.25, the bottom quarter, becomes 0.75 to 1 in texture
                    // rows. Both values are computed before either is stored, since each end
                    // depends on the opposite one.
                    uvMin.y = y0;
                    uvMax.y = y1;
                }
            }
            if (item.preserveAspect && tex && tex->height > 0 && r.height > 0) {
                const float aspect = float(tex->width) / float(tex->height);
                // Shrinks the longer side and centres the result. A square sprite in a 200 by 100
                // rectangle becomes 100 wide and moves 50 to the right.
                if (r.width / r.height > aspect) {
                    const float w = r.height * aspect;
                    r.x += (r.width - w) * 0.5f;
                    r.width = w;
                } else {
                    const float h = r.width / aspect;
                    r.y += (r.height - h) * 0.5f;
                    r.height = h;
                }
            }
            if (r.width <= 0 || r.height <= 0) continue;
            Quad(r, uvMin, uvMax, item.color, tex, mode, fill);
            ++stats.images;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return stats;
}

}  // namespace engine
