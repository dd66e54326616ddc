#include "game/level/activity.h"

#include "engine/core/type_registry.h"
#include "game/common/settings_keys.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"

namespace game {

void Activity::Describe(engine::TypeBuilder<Activity>& t) {
    t.field("completeDelay", &Activity::completeDelay)
        .field("playerInitPosition", &Activity::playerInitPosition)
        .field("cash", &Activity::cash)
        .field("isAi", &Activity::isAi)
        .field("EnableObjects", &Activity::EnableObjects)
        .field("DisableObjects", &Activity::DisableObjects)
        .field("onInit", &Activity::onInit)
        .field("onFailed", &Activity::onFailed)
        .state("_uiManager", &Activity::_uiManager)
        .op("Initialize", &Activity::Initialize)
        .op("CompleteActivity", &Activity::CompleteActivity)
        .op("FailActivity", &Activity::FailActivity)
        .op("SetPlayerPosition", &Activity::SetPlayerPosition);
}

// Whatever the scene data says, an activity starts inactive until the manager selects it.
void Activity::Awake() { gameObject().SetActive(false); }

void Activity::Initialize() {
    _uiManager = UIManager::Instance(world());
    SetEnableObjects();
    SetDisableObjects();
    if (playerInitPosition) SetPlayerPosition(playerInitPosition.get());
    world().time().SetTimeScale(1);
    TriggerActivityInit();
    // The init events may have moved the player: it still ends at the start position.
    if (playerInitPosition) SetPlayerPosition(playerInitPosition.get());
    world().settings().DeleteKey(SettingsKeys::FirstTimeDetect);
    world().settings().DeleteKey(SettingsKeys::SecondTimeDetect);
}

void Activity::TriggerActivityInit() { onInit.Invoke(); }

void Activity::SetEnableObjects() {
    for (auto& o : EnableObjects)
        if (o) o->SetActive(true);
}

void Activity::SetDisableObjects() {
    for (auto& o : DisableObjects)
        if (o) o->SetActive(false);
}

void Activity::SetPlayerPosition(engine::Transform* T) { GameManager::Instance(world())->SetPlayerPos(T); }

void Activity::CompleteActivity() { StartRoutine(Completion(completeDelay)); }

engine::Routine Activity::Completion(float delay) {
    UIManager::Instance(world())->Focus(true);
    co_await engine::Wait::Seconds(delay);
    if (_uiManager) _uiManager->CompleteMission(cash);
}

// An activity that was never started has no HUD to show the panel on: freezing time there
// would leave the player stuck with no way out, so the request is ignored.
void Activity::FailActivity() {
    if (!_uiManager) return;
    _uiManager->FailMission();
    world().time().SetTimeScale(0);
    onFailed.Invoke();
}

}  // namespace game
