/*
 * Switches one shared button between props by replacing its click handler and its visibility; a
 * pick without a button is left alone.
 */
#include "game/interaction/action_button.h"

#include "engine/ui/button.h"
#include "game/interaction/pick.h"

namespace game {

void BindActionButton(Pick& pick, std::function<void()> press) {
    engine::Button* button = pick.ActionBtn.get();
    if (!button) return;
    button->gameObject().SetActive(true);
    // Handlers add up, so without this the previous prop's press would run as well.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(press));
}

void UnbindActionButton(Pick& pick) {
    engine::Button* button = pick.ActionBtn.get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->gameObject().SetActive(false);
}

void HideActionButton(Pick& pick) {
    if (engine::Button* button = pick.ActionBtn.get()) button->gameObject().SetActive(false);
}

}  // namespace game
