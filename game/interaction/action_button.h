#pragma once
// The binding of the HUD's single action button, shared by the two prop bases.
#include <functional>

namespace game {

class Pick;

// Activates the pick's action button, removes every click handler code registered on it
// (handlers wired in scene data stay) and registers `press` as the only one.
void BindActionButton(Pick& pick, std::function<void()> press);
// Removes the code-registered click handlers and hides the button.
void UnbindActionButton(Pick& pick);
// Hides the button; its handler stays registered until the next binding.
void HideActionButton(Pick& pick);

}  // namespace game
