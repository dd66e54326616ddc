#pragma once
// The HUD's images made in code at start, so the game needs no image files for them:
// "crosshair_default" (a small dot), "crosshair_detected" (a ring around a dot),
// "button_round" (a disc with a rim: action and HUD buttons), "joystick_ring" and
// "joystick_knob" (the touch joystick), "panel" (a soft-edged dark panel).
#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui_images {

struct Pixels {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

std::vector<Pixels> Generate();

}  // namespace engine::ui_images
