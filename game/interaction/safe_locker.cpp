/*
 * Runs the press on the safe: the base press, handing the shot to the puzzle, dimming the lighter,
 * the camera move and the delayed panel. The puzzle, GameManager and UIManager are each looked up
 * and skipped when absent, so the rest still runs.
 */
#include "game/interaction/safe_locker.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/locker_combination.h"

namespace game {

void SafeLocker::Describe(engine::TypeBuilder<SafeLocker>& t) {
    t.base<interactables>().field("CamFocus", &SafeLocker::CamFocus);
}

void SafeLocker::SetItemBtn(Pick* pick) {
    if (!pick) return;
    interactables::SetItemBtn(pick);
    // Handed over before the camera moves, so the puzzle already holds the shot when the panel
    // comes up.
    if (LockerCombination* lock = LockerCombination::Existing(world())) lock->CamFocus = CamFocus;
    // Dimming needs a lighter that is active in the hierarchy and has a Light on it or below it.
    if (GameManager* gm = GameManager::Existing(world()))
        if (gm->lighter && gm->lighter->activeInHierarchy())
            if (engine::Light* flame = gm->lighter->GetComponentInChildren<engine::Light>())
                flame->intensity = kDimmedLighter;
    if (CamFocus) CamFocus->Focus();
    StartRoutine(ActiveLockerUI());
}

// Real time: the panel comes up also while the game is paused.
engine::Routine SafeLocker::ActiveLockerUI() {
    co_await engine::Wait::Realtime(kPanelDelaySeconds);
    if (UIManager* ui = UIManager::Existing(world())) ui->ActiveLockerUI();
}

}  // namespace game
