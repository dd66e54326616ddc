/*
 * Registers the HUD components by name so that scenes can refer to them.
 */
#include "game/hud/hud_types.h"

#include "engine/core/type_registry.h"
#include "game/hud/setting_slider.h"
#include "game/hud/ui_manager.h"

namespace game {

void registerHudTypes(engine::TypeRegistry& types) {
    types.add<UIManager>("UIManager");
    types.add<SettingSlider>("SettingSlider");
}

}  // namespace game
