/*
 * Supplies the default behaviour that doors, drawers and switches build on.
 * AddItemDataIntoActionBtn binds the action button to a callback, the press comes back through the
 * virtual SetItemBtn, and an override calls the base version to hide the button again. The
 * canInteract flag is shared state that overrides and scene wiring both change.
 */
#include "game/interaction/interactables.h"

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/action_button.h"
#include "game/interaction/pick.h"
#include "game/interaction/pickables.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void interactables::Describe(engine::TypeBuilder<interactables>& t) {
    using I = interactables;
    // AdjustItems takes two arguments, so scene wiring cannot call it.
    t.field("canInteract", &I::canInteract)
        .field("ItemNameToUse", &I::ItemNameToUse)
        .field("CompleteEvent", &I::CompleteEvent)
        .op("AddItemDataIntoActionBtn", &I::AddItemDataIntoActionBtn)
        .op("SetItemBtn", &I::SetItemBtn)
        .op("UseItem", &I::UseItem)
        .op("playAudio", &I::playAudio)
        .op("Caninteract", &I::Caninteract);
}

void interactables::AddItemDataIntoActionBtn(Pick* pick) {
    if (!pick) return;
    // Weak handles: the prop or the detector may be gone by the time the button is pressed.
    BindActionButton(*pick, engine::Guarded(this, [by = engine::Ref<Pick>(pick)](interactables& self) {
                         if (by) self.SetItemBtn(by.get());
                     }));
}

void interactables::SetItemBtn(Pick* pick) {
    if (pick) HideActionButton(*pick);
}

void interactables::UseItem(Pick* pick) {
    if (!pick) return;
    bool found = false;
    // Empty slots are skipped and the object's name must match exactly, case included. The item
    // stays in the list: this only looks.
    for (const auto& item : pick->pickedItems)
        if (item && item->gameObject().name() == ItemNameToUse) {
            found = true;
            break;
        }
    if (found) world().log().Info("Using item: " + ItemNameToUse);
    else world().log().Info("Item " + ItemNameToUse + " is not in inventory.");
}

namespace {
void SetLayerOfActive(engine::GameObject& go, int layer) {
    // An inactive object ends the walk on its branch, so it and everything below it keep their
    // layers.
    if (!go.activeInHierarchy()) return;
    go.SetLayer(layer);
    for (const auto& c : go.children()) SetLayerOfActive(*c, layer);
}
}  // namespace

void interactables::AdjustItems(Pick* pick, bool Status) {
    if (!pick) return;
    if (Pickables* item = pick->TempPickable.get()) {
        engine::GameObject& go = item->gameObject();
        // The item itself changes layer even when inactive; the recursive walk is needed only for
        // its children.
        go.SetLayer(7);
        if (go.transform().childCount() > 0) SetLayerOfActive(go, 7);
    }
    // Both flags are set even when no item is in flight.
    pick->IsPicked = Status;
    canInteract = Status;
}

void interactables::playAudio(SoundIds Id) {
    // Without an existing AudioManager the sound is skipped; none is created for it.
    if (AudioManager* audio = AudioManager::Existing(world())) audio->PlaySoundEffect(Id);
}

void interactables::Caninteract(bool state) { canInteract = state; }

}  // namespace game
