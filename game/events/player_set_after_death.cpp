/*
 * Uses the stored detection keys to choose where the player reappears and which arrival trigger is
 * armed again. The keys are consumed in the process, so a second call without a new detection
 * changes nothing.
 */
#include "game/events/player_set_after_death.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/common/settings_keys.h"
#include "game/frame/game_manager.h"

namespace game {

void PlayerSetAfterDeath::Describe(engine::TypeBuilder<PlayerSetAfterDeath>& t) {
    using P = PlayerSetAfterDeath;
    t.field("FirstTime", &P::FirstTime)
        .field("FirstVessaActiveObject", &P::FirstVessaActiveObject)
        .field("SecondVessaActiveObject", &P::SecondVessaActiveObject)
        .field("SecondTime", &P::SecondTime)
        .op("SetPlayerPosition", &P::SetPlayerPosition);
}

void PlayerSetAfterDeath::SetPlayerPosition() {
    auto& settings = world().settings();
    const bool first = settings.HasKey(SettingsKeys::FirstTimeDetect);
    const bool second = settings.HasKey(SettingsKeys::SecondTimeDetect);
    // No detection on record means no respawn to do; the player's position and active state stay
    // as they are.
    if (!first && !second) return;
    GameManager* gm = GameManager::Instance(world());
    // Both keys: killed in the second chase after surviving the first; nothing is re-armed.
    gm->SetPlayerPos(first && !second ? FirstTime.get() : SecondTime.get());
    // The choice was already copied into first and second, so the keys can go before the triggers
    // are re-armed below.
    settings.DeleteKey(SettingsKeys::FirstTimeDetect);
    settings.DeleteKey(SettingsKeys::SecondTimeDetect);
    if (first && !second && FirstVessaActiveObject) FirstVessaActiveObject->SetActive(true);
    if (second && !first && SecondVessaActiveObject) SecondVessaActiveObject->SetActive(true);
    // Activated last, once the player has been placed and the encounter set up.
    if (gm->player) gm->player->gameObject().SetActive(true);
}

}  // namespace game
