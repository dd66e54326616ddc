/*
 * Registers the menu components and the level row record with the engine, then adds the scene
 * check for the level selection.
 */
#include "game/menus/menus_types.h"

#include "engine/core/type_registry.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/senstivity_handle.h"

namespace game {

void registerMenusTypes(engine::TypeRegistry& types) {
    types.add<MainMenu>("MainMenu");
    types.add<SenstivityHandle>("SenstivityHandle");
    types.record<levelsdata>("levelsdata");
    types.add<LevelSelection>("LevelSelection");
    registerLevelSelectionCheck(types);
}

}  // namespace game
