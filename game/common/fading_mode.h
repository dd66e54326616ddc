#pragma once
// The direction of a screen fade; its value is also the cover's alpha when the fade ends.
namespace game {

enum class FadingMode : int {
    FadeOut = 0,  // the cover starts opaque and fades away: the scene is revealed
    FadeIn = 1,   // the cover starts transparent and darkens: the scene is hidden
};

}  // namespace game
