/*
 * Turns key and mouse presses into HUD actions once per input stage, after applying the comfort
 * settings. Settings are read again every time, so a change takes effect without a restart.
 * Pausing is handled before the action button, and a paused HUD accepts only Escape.
 */
#include "game/hud/desktop_controls.h"

#include "engine/character/first_person_controller.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_click.h"
#include "game/common/settings_keys.h"
#include "game/hud/ui_manager.h"

namespace game {

DesktopControls::DesktopControls(engine::World& world) : Service(world) {
    // After the Input service's snapshot (order 0), before the touch controls' axes are read.
    world.Hook(engine::Stage::Input, *this, 100);
}

void DesktopControls::ApplyComfort() {
    engine::World& w = world();
    engine::Input& input = w.get<engine::Input>();
    input.SetInvertLookY(w.settings().GetInt(SettingsKeys::InvertLook, 0) != 0);
    const bool bob = w.settings().GetInt(SettingsKeys::HeadBob, 1) != 0;
    // The negative start value marks that nothing was saved, which spares the object search while
    // bob stays on.
    if (bob && headBob_ < 0) return;  // never turned off: nothing to look for
    if (auto* fpc = w.FindObjectOfType<engine::FirstPersonController>()) {
        // The nonzero test keeps a later frame from saving 0 over the real amount. With 0.5,
        // turning bob off saves 0.5 and writes 0; turning it on writes 0.5 back.
        if (!bob && fpc->headBobAmount != 0) {
            headBob_ = fpc->headBobAmount;
            fpc->headBobAmount = 0;
        } else if (bob && fpc->headBobAmount == 0 && headBob_ > 0) {
            fpc->headBobAmount = headBob_;
        }
    }
}

void DesktopControls::OnStage(engine::Stage stage) {
    if (stage != engine::Stage::Input) return;
    // Runs before the HUD checks, so the settings apply without a HUD and during a pause.
    ApplyComfort();
    engine::World& w = world();
    engine::Input& input = w.get<engine::Input>();
    UIManager* hud = UIManager::Stored(w);
    if (!hud) return;
    if (input.GetKeyDown(engine::Key::Escape)) {
        if (hud->isPaused()) hud->ResumeGame();
        else hud->PauseGame();
        // Ends the frame's handling, so an action press in the same frame as Escape is not also
        // acted on.
        return;
    }
    if (hud->isPaused()) return;
    if (input.GetKeyDown(engine::Key::E) || input.GetMouseButtonDown(0)) {
        engine::Button* button = hud->actionButton.get();
        // A hidden button is not clicked, so the keys do nothing when no action is offered.
        if (button && button->gameObject().activeInHierarchy()) engine::ClickWidget(w, button->gameObject());
    }
}

}  // namespace game
