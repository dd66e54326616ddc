#pragma once
// Captions: the story's sounds named at the bottom of the screen while they play ("[knocking]",
// "[whispering]"). Speech has its own lines on the HUD; music, clicks and ambience get none.
#include <string>
#include <string_view>
#include <vector>

namespace engine { class World; }

namespace darkhouse {

// The caption of a clip, or "" when the clip gets none.
std::string_view CaptionFor(std::string_view clip);
// The captions of every sound playing now, each once, in the order the channels are found.
std::vector<std::string> CurrentCaptions(const engine::World& world);

}  // namespace darkhouse
