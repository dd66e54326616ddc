/*
 * Carries out the shot in two parts. Shoot does what must happen at once: flash, movement, fire
 * button and sound. It then starts AfterShoot, which spreads the death, the removal and the
 * cutscene over timed waits.
 */
#include "game/interaction/shoot_vessa.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/timeline_controller.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/widget_parent.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void ShootVessa::Describe(engine::TypeBuilder<ShootVessa>& t) {
    using S = ShootVessa;
    t.field("ShootTrans", &S::ShootTrans)
        .field("ShootParticle", &S::ShootParticle)
        .field("AfterShootTimeline", &S::AfterShootTimeline)
        .op("Shoot", &S::Shoot);
}

void ShootVessa::Shoot() {
    engine::World& w = world();
    if (ShootParticle && ShootTrans) {
        engine::GameObject* flash = w.Instantiate(ShootParticle->gameObject());
        // The flash takes only the position of ShootTrans; its rotation is a fixed value.
        flash->transform().SetPositionAndRotation(ShootTrans->position(), engine::Quat(1, 0, 0, 0));
        // The template waits inactive in the scene; its copy plays as it comes alive.
        flash->SetActive(true);
    }
    GameManager* gm = GameManager::Instance(w);
    if (engine::FirstPersonController* fpc = gm->_playerConroller.get()) fpc->SetCanMove(true);
    UIManager* ui = UIManager::Instance(w);
    if (ui->FireBtn && ui->_canvasGroup)
        ReparentWidget(ui->FireBtn->gameObject(), ui->_canvasGroup->transform(), true);
    if (AudioManager* a = AudioManager::Existing(w)) a->PlaySoundEffect(SoundIds::GunShot);
    StartRoutine(AfterShoot());
}

engine::Routine ShootVessa::AfterShoot() {
    GameManager* gm = GameManager::Instance(world());
    // Looked up once, before the waits, and kept as a Ref so that it can be tested again after
    // them.
    engine::Ref<Antagonist> vessa = gm->AI_Vessa ? gm->AI_Vessa->GetComponent<Antagonist>() : nullptr;
    if (vessa)
        if (engine::Animator* anim = vessa->animator()) anim->Play("Dead");
    // Leaves the death animation 0.2 s on screen before she is deactivated.
    co_await engine::Wait::Realtime(kRemoveSeconds);

    if (vessa) vessa->gameObject().SetActive(false);
    co_await engine::Wait::Realtime(kCutsceneSeconds);

    // Fetched again instead of keeping the pointer across the waits; by now 0.2 + 1 = 1.2 s have
    // passed since the shot.
    gm = GameManager::Instance(world());
    if (gm->player) gm->player->gameObject().SetActive(false);
    if (AfterShootTimeline) AfterShootTimeline->Play();
}

}  // namespace game
