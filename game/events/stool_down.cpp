/*
 * Drops a stool through a tween with two callbacks. Entering the trigger only starts the jump; the
 * sound and the shake begin when the jump plays, and the fuse box is armed when it completes. The
 * trigger's object therefore stays active until the landing.
 */
#include "game/events/stool_down.h"

#include "engine/anim/tweens.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/events/fuse_circuit.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void StoolDown::Describe(engine::TypeBuilder<StoolDown>& t) {
    using S = StoolDown;
    t.field("Stool", &S::Stool).field("Nextpos", &S::Nextpos).field("Fuse", &S::Fuse);
}

void StoolDown::OnTriggerEnter(engine::Collider&) {
    // Both the stool and its landing place are needed; without either, nothing happens and the
    // fuse box is not armed.
    if (!Stool || !Nextpos) return;
    engine::Tweens& tweens = world().get<engine::Tweens>();
    // A copy of the reference for the callback to capture, tested again there because the stool
    // may be gone by then.
    engine::Ref<engine::GameObject> stool = Stool;
    tweens.Jump(Stool->transform(), Nextpos->position(), kJumpPower, kJumps, kJumpSeconds)
        .OnPlay(engine::Guarded(this, [stool](StoolDown& s) {
            if (AudioManager* a = AudioManager::Existing(s.world())) a->PlaySoundEffect(SoundIds::StoolFall);
            // Jump and shake both last 1 second and start together, so the stool shakes throughout
            // its fall.
            if (stool)
                s.world().get<engine::Tweens>().ShakeRotation(stool->transform(), kShakeSeconds, kShakeStrength,
                                                              kShakeVibrato, kShakeRandomness, true,
                                                              engine::ShakeRandomness::Full);
        }))
        .OnComplete(engine::Guarded(this, [](StoolDown& s) {
            if (s.Fuse) s.Fuse->CanActivePictureObj = true;
            if (auto* box = s.gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
            s.gameObject().SetActive(false);
        }));
}

}  // namespace game
