/*
 * Takes the gun as an ordinary pick-up, then runs a routine that switches the game to the aiming
 * view. The routine has two halves around a real-time wait: the first stops walking and rescues
 * the fire button, the second turns on the gun, camera and HUD focus and brings in the antagonist.
 */
#include "game/interaction/gun_interact.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/common/antagonist.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/widget_parent.h"

namespace game {

void GunInteract::Describe(engine::TypeBuilder<GunInteract>& t) {
    t.base<Pickables>().field("VirtualCamera", &GunInteract::VirtualCamera).field("VessaActive", &GunInteract::VessaActive);
}

void GunInteract::ClickItemBtn(Pick* pick) {
    if (!pick) return;
    Pickables::ClickItemBtn(pick);
    StartRoutine(RotateToVessa());
}

engine::Routine GunInteract::RotateToVessa() {
    engine::World& w = world();
    GameManager* gm = GameManager::Instance(w);
    UIManager* ui = UIManager::Instance(w);
    if (engine::FirstPersonController* fpc = gm->_playerConroller.get()) fpc->SetCanMove(false);
    // Out of the HUD's main group before that group is hidden, so it stays visible and usable.
    if (ui->FireBtn && ui->Canvas) ReparentWidget(ui->FireBtn->gameObject(), ui->Canvas->transform(), true);
    // Real time, so the delay does not depend on the game's time scale.
    co_await engine::Wait::Realtime(kAimDelaySeconds);

    // Looked up again after the suspension, because the pointers taken before the wait may no
    // longer hold.
    gm = GameManager::Instance(w);
    ui = UIManager::Instance(w);
    if (gm->Gun) gm->Gun->SetActive(true);
    if (ui->FireBtn) ui->FireBtn->gameObject().SetActive(true);
    if (VirtualCamera) VirtualCamera->gameObject().SetActive(true);
    ui->Focus(true);
    // Local placement kept: it sits where it did, now outside the hidden group.
    if (ui->_crossHair && ui->Canvas) ReparentWidget(*ui->_crossHair, ui->Canvas->transform(), false);
    // She is placed first, then activated, then told to detect, so the chase starts from
    // VessaActive and not from her old position.
    gm->SetVessaPos(VessaActive.get());
    if (gm->AI_Vessa) {
        gm->AI_Vessa->SetActive(true);
        if (Antagonist* vessa = gm->AI_Vessa->GetComponent<Antagonist>()) vessa->DetectPlayer();
    }
}

}  // namespace game
