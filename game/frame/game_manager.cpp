/*
 * Holds the scene's shared references and drives the callback lists that other code fills. Start
 * caches the player's controller, which PlayerControles later uses, and applies the look
 * sensitivity and frame rate. Update and FixedUpdate each run their own list, and the two position
 * setters move the player or the antagonist to a given transform.
 */
#include "game/frame/game_manager.h"

#include "engine/core/type_registry.h"
#include "game/common/settings_keys.h"

namespace game {

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.field("player", &GameManager::player)
        .state("_playerConroller", &GameManager::_playerConroller)
        .field("lighter", &GameManager::lighter)
        .field("AI_Vessa", &GameManager::AI_Vessa)
        .field("Gun", &GameManager::Gun)
        .op("SetPlayerPos", &GameManager::SetPlayerPos)
        .op("SetVessaPos", &GameManager::SetVessaPos)
        .op("PlayerControles", &GameManager::PlayerControles);
}

void GameManager::Start() {
    // Without a player the cached controller is null, and PlayerControles then does nothing.
    _playerConroller = player ? player->GetComponent<engine::FirstPersonController>() : nullptr;
    if (_playerConroller) _playerConroller->SetLookSensitivity(world().settings().GetFloat(SettingsKeys::Senstivity, 0));
    world().application().SetTargetFrameRate(60);
}

void GameManager::Update() {
    if (m_TickUpdate.empty()) return;
    // Iterates over a copy, so a callback may add or remove entries without invalidating the loop;
    // such changes take effect on the next pass.
    auto ticks = m_TickUpdate;
    for (auto& t : ticks) t();
}

void GameManager::FixedUpdate() {
    if (m_FixedTickUpdate.empty()) return;
    auto ticks = m_FixedTickUpdate;
    for (auto& t : ticks) t();
}

void GameManager::SetPlayerPos(engine::Transform* pos) {
    // A missing position or player leaves everything where it is.
    if (!pos || !player) return;
    player->SetPositionAndRotation(pos->position(), pos->rotation());
    // The controller turns the body to its heading every frame: keep the two in step.
    if (auto* c = player->GetComponent<engine::FirstPersonController>()) c->SetHeading(player->eulerAngles().y);
}

void GameManager::SetVessaPos(engine::Transform* pos) {
    if (!pos || !AI_Vessa) return;
    AI_Vessa->transform().SetPositionAndRotation(pos->position(), pos->rotation());
}

void GameManager::PlayerControles(bool Status) {
    if (_playerConroller) _playerConroller->SetCanControl(Status);
}

}  // namespace game
