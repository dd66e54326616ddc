#pragma once
// Scripted input: the headless runner's "input" step and tests hold keys, the pointer, touches
// and axis values for a number of frames.
//
//   { "input": {
//       "axes":    { "Horizontal": 1, "Mouse X": 0.5 },   axis overrides
//       "keys":    [ "W", "LeftShift" ],                  key names as KeyName gives them
//       "pointer": { "position": [x, y], "down": true, "delta": [dx, dy] },
//       "mouse":   [dx, dy],                              raw mouse motion each frame
//       "scroll":  [dx, dy],                              wheel steps each frame
//       "touches": [ { "id": 0, "position": [x, y], "delta": [dx, dy] } ]
//     },
//     "frames": n }
//
// Every member is optional; positions are screen pixels from the bottom-left corner. The runner
// calls ApplyScriptedInput before the first of the n frames and ReleaseScriptedInput after the
// last. While held: keys are down (Down in the first frame, Up in the frame after the release);
// the pointer's button is down when "down" is true; each touch begins at "position" in the first
// frame and is stationary after, or moves by "delta" pixels every frame after the first (the
// pointer likewise); "mouse" and "scroll" are added every frame; axis overrides replace the axes' values.
// Released, the keys and the button go up, touches end where they are and the overrides clear.
//
// Apply takes the "input" object or the whole step. It checks everything before it changes
// anything: on a bad script it returns the error, placed within the "input" object
// ("keys[1]: unknown key \"Shift\""), and holds nothing new; it returns "" when fine. Applying
// the same script again while it is held does nothing, so a runner may call it every frame.
// Applying a different script while one is held replaces it: what both hold stays held (no new
// edges), the rest of the old one is released.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

std::string ApplyScriptedInput(World& world, const nlohmann::json& script);
// Releases what the held script holds; `script` is the one given to Apply. Nothing held: no effect.
void ReleaseScriptedInput(World& world, const nlohmann::json& script);

}  // namespace engine
