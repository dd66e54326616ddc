/*
 * Ties a targeted item to the action button and runs its pick-up together with Pick. While the
 * item is targeted, Pick calls AddItemDataIntoActionBtn; the press then calls ClickItemBtn, which
 * hands the item over through TempPickable.
 */
#include "game/interaction/pickables.h"

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/action_button.h"
#include "game/interaction/pick.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void Pickables::Describe(engine::TypeBuilder<Pickables>& t) {
    t.field("OnPick", &Pickables::OnPick)
        .op("AddItemDataIntoActionBtn", &Pickables::AddItemDataIntoActionBtn)
        .op("ClickItemBtn", &Pickables::ClickItemBtn);
}

void Pickables::AddItemDataIntoActionBtn(Pick* pick) {
    if (!pick) return;
    // The picker is held as a Ref and tested at the press, because it may be gone by then.
    BindActionButton(*pick, engine::Guarded(this, [by = engine::Ref<Pick>(pick)](Pickables& self) {
                         if (by) self.ClickItemBtn(by.get());
                     }));
}

void Pickables::ClickItemBtn(Pick* pick) {
    if (!pick) return;
    playAudio(SoundIds::Pick);
    // PickedObj reads TempPickable and returns at once on null, so it must be set first.
    pick->TempPickable = this;
    pick->IsPicked = true;
    pick->PickedObj();
    UnbindActionButton(*pick);
    OnPick.Invoke();
}

void Pickables::playAudio(SoundIds Id) {
    if (AudioManager* audio = AudioManager::Existing(world())) audio->PlaySoundEffect(Id);
}

}  // namespace game
