/*
 * Start schedules a single delayed call, which reparents the object under the UI manager's canvas
 * group.
 */
#include "game/util/ui_gathering.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"

namespace game {

void UIGathering::Describe(engine::TypeBuilder<UIGathering>& t) {
    t.field("time", &UIGathering::time).op("SendThis", &UIGathering::SendThis);
}

void UIGathering::Start() {
    // The lambda calls the virtual SendThis, so a derived override runs.
    Invoke([this] { SendThis(); }, time);
}

void UIGathering::SendThis() {
    UIManager* ui = UIManager::Existing(world());
    // Without a manager or group at that moment the object stays where it is, and nothing here
    // tries again.
    if (!ui || !ui->_canvasGroup) return;
    transform().SetParent(&ui->_canvasGroup->transform(), true);
}

}  // namespace game
