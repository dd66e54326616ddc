/*
 * Shows a memory's line through the UIManager, then takes the object out of the offer for a while
 * by clearing canInteract, which Pick tests each frame.
 */
#include "game/interaction/memories_get.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"

namespace game {

void MemoriesGet::Describe(engine::TypeBuilder<MemoriesGet>& t) {
    t.base<interactables>()
        .field("TextToShow", &MemoriesGet::TextToShow)
        .state("AlreadyCount", &MemoriesGet::AlreadyCount);
}

void MemoriesGet::AddItemDataIntoActionBtn(Pick* pick) { interactables::AddItemDataIntoActionBtn(pick); }

void MemoriesGet::SetItemBtn(Pick* pick) {
    if (!pick) return;
    if (UIManager* ui = UIManager::Existing(world())) ui->Memoryteller(TextToShow, AlreadyCount);
    // Set after the call, so the first press passes false and later ones true, and set even when
    // no UIManager exists.
    AlreadyCount = true;
    StartRoutine(WaitForActiveAgain());
}

engine::Routine MemoriesGet::WaitForActiveAgain() {
    canInteract = false;
    co_await engine::Wait::Realtime(kAwaySeconds);
    canInteract = true;
}

}  // namespace game
