/*
 * Plays the clue sound and passes the press to one of the HUD's clue panels, chosen by two flags.
 */
#include "game/interaction/clue_show.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"

namespace game {

void ClueShow::Describe(engine::TypeBuilder<ClueShow>& t) {
    t.base<interactables>()
        .field("Clue", &ClueShow::Clue)
        .field("IsCustom", &ClueShow::IsCustom)
        .field("LockerClue", &ClueShow::LockerClue);
}

void ClueShow::AddItemDataIntoActionBtn(Pick* pick) { interactables::AddItemDataIntoActionBtn(pick); }

void ClueShow::SetItemBtn(Pick* pick) {
    if (!pick) return;
    // Played before the HUD is looked up, so the note is heard even when no HUD exists to show it.
    playAudio(SoundIds::Clue);
    UIManager* ui = UIManager::Existing(world());
    if (!ui) return;
    if (IsCustom)
        ui->CustomeClues(true);
    else if (LockerClue)
        ui->CustomeClues(false);
    else
        ui->ClueInstruction(Clue);
}

}  // namespace game
