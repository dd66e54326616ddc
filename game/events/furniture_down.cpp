/*
 * Swaps the two tables on entry, optionally drops the bookshelf, and then ends the light blinking.
 * IsBookShelf decides whether the trigger is used up or stays active for another entry.
 */
#include "game/events/furniture_down.h"

#include "engine/anim/tween_animation.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/memories_get.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_manager.h"

namespace game {

void FurnitureDown::Describe(engine::TypeBuilder<FurnitureDown>& t) {
    using F = FurnitureDown;
    t.field("IsBookShelf", &F::IsBookShelf)
        .field("BookShelf", &F::BookShelf)
        .field("ManageTable", &F::ManageTable)
        .field("UnManageTable", &F::UnManageTable)
        .field("Memorypicture", &F::Memorypicture);
}

void FurnitureDown::OnTriggerEnter(engine::Collider&) {
    if (ManageTable) ManageTable->SetActive(false);
    if (UnManageTable) UnManageTable->SetActive(true);
    if (IsBookShelf) {
        if (BookShelf) engine::TweenAnimation::RestartOn(*BookShelf, "Down");
        if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::BookShelfFall);
        if (Memorypicture) Memorypicture->canInteract = false;
        gameObject().SetActive(false);
    }
    // Reached in both cases: deactivating the object above does not leave the function, so the
    // bookshelf variant stops the blinking too.
    LightManager::Instance(world())->BlinkOff = false;
}

}  // namespace game
