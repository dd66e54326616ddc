#pragma once
// The HUD's images made in code at start (antialiased signed-distance shapes), so the game
// needs no image files for them. White unless said, so an Image's colour tints them:
//   crosshair (= crosshair_default) 16: a dot; crosshair_detected 48: the dot in an amber ring
//   button 256x96: a rounded bar; button_round 128: a rim round a veiled disc; panel 64: a
//     soft-cornered square
//   icon_pause, icon_settings, icon_home, icon_restart, icon_sound_on, icon_sound_off,
//     icon_back, icon_fire, icon_hand, padlock, check, arrow_left, arrow_right, star: 128
//   joystick_base (= joystick_ring) 256, joystick_knob 128: the touch joystick
//   glow_ring 256: a soft halo; coin 128: gold; clue_card 256x320: a sheet of old paper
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
