/*
 * Drops a picture when the player enters: it is withdrawn from use, given a moving body and sent
 * along a jump tween to NextPos. The tween's callback later freezes it where it landed. The
 * callback depends on the picture alone, because this trigger is already inactive by then.
 */
#include "game/events/picture_down.h"

#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "game/interaction/interactables.h"

namespace game {

void PictureDown::Describe(engine::TypeBuilder<PictureDown>& t) {
    using P = PictureDown;
    t.field("PictureObj", &P::PictureObj).field("NextPos", &P::NextPos).field("WorldCanvas", &P::WorldCanvas);
}

void PictureDown::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (WorldCanvas) WorldCanvas->gameObject().SetActive(true);
    if (PictureObj) {
        if (auto* prop = PictureObj->GetComponent<interactables>()) prop->canInteract = false;
        // One body: a picture that already has one (a second pass after re-arming) reuses it.
        engine::Rigidbody* body = PictureObj->GetComponent<engine::Rigidbody>();
        if (!body) body = PictureObj->AddComponent<engine::Rigidbody>();
        // Both settings are written even on a reused body, since an earlier landing left it
        // kinematic and without gravity.
        body->SetKinematic(false);
        body->SetUseGravity(true);
        // With no NextPos there is no tween and no landing step: the body stays dynamic, under
        // gravity, with its mesh collider on.
        if (NextPos) {
            // Not tied to this trigger, which is deactivated below: the landing must still happen.
            engine::Ref<engine::GameObject> picture = PictureObj;
            world().get<engine::Tweens>()
                .Jump(PictureObj->transform(), NextPos->position(), kJumpPower, kJumps, kJumpSeconds)
                .OnComplete([picture] {
                    // The picture may have been destroyed during the half-second jump.
                    if (!picture) return;
                    if (auto* b = picture->GetComponent<engine::Rigidbody>()) {
                        // Freezes the body at the landing point; with gravity still on and the
                        // body dynamic, physics would go on moving it.
                        b->SetUseGravity(false);
                        b->SetKinematic(true);
                    }
                    if (auto* mesh = picture->GetComponent<engine::MeshCollider>()) mesh->SetEnabled(false);
                });
        }
    }
    gameObject().SetActive(false);
}

}  // namespace game
