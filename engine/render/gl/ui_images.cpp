/*
 * Computes the HUD sprites as RGBA pixels from distance formulas. Round evaluates a coverage
 * function at each pixel for the circular images, and Generate adds a rounded square for the
 * panel. The shapes live in the alpha channel over white, so the tint given when drawing sets the
 * colour.
 */
#include "engine/render/gl/ui_images.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::ui_images {

namespace {

// `alpha(d)` gives the coverage at distance d (pixels) from the centre; white pixels.
Pixels Round(const std::string& name, int size, const std::function<float(float)>& alpha, float grey = 1) {
    Pixels p{name, size, size, std::vector<std::uint8_t>(size_t(size) * size_t(size) * 4)};
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres. At size 16 the centre is 8, so pixels 7 and
            // 8 both lie 0.5 away and the image is symmetric.
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const float a = std::clamp(alpha(d), 0.0f, 1.0f);
            std::uint8_t* px = &p.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // The colour is written even where alpha is 0, so linear filtering at the edge does
            // not mix in black.
            px[0] = px[1] = px[2] = std::uint8_t(255 * grey);
            px[3] = std::uint8_t(a * 255 + 0.5f);
        }
    return p;
}

// 1 inside [r0, r1], fading over a pixel at both edges.
float Band(float d, float r0, float r1) { return std::min(d - r0 + 0.5f, r1 - d + 0.5f); }

}  // namespace

std::vector<Pixels> Generate() {
    std::vector<Pixels> out;
    out.push_back(Round("crosshair_default", 16, [](float d) { return 3.5f - d; }));
    out.push_back(Round("crosshair_detected", 48, [](float d) { return std::max(Band(d, 15, 20), 4.0f - d); }));
    // The rim is opaque between radii 56 and 62 and the inside has coverage 0.3; max lets the rim
    // win where they overlap.
    out.push_back(Round("button_round", 128, [](float d) { return std::max(Band(d, 56, 62), std::min(60.5f - d, 1.0f) * 0.3f); }));
    out.push_back(Round("joystick_ring", 256, [](float d) { return std::max(Band(d, 118, 126), std::min(124.0f - d, 1.0f) * 0.2f); }));
    out.push_back(Round("joystick_knob", 128, [](float d) { return (62.0f - d) * 0.7f; }));
    // A panel: dark, with softened corners.
    Pixels panel{"panel", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // dx and dy measure how far the pixel lies outside the inner 48 by 48 square. In the
            // middle of an edge that is 7.5, giving alpha 1; at a corner it is hypot(7.5, 7.5),
            // about 10.6, giving 0.
            const float dx = std::max(0.0f, std::abs(float(x) + 0.5f - 32) - 24), dy = std::max(0.0f, std::abs(float(y) + 0.5f - 32) - 24);
            const float a = std::clamp(8.5f - std::hypot(dx, dy), 0.0f, 1.0f);
            std::uint8_t* px = &panel.rgba[(size_t(y) * 64 + size_t(x)) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = std::uint8_t(a * 255);
        }
    out.push_back(std::move(panel));
    return out;
}

}  // namespace engine::ui_images
