#include "game/register_game_types.h"

#include "engine/core/type_registry.h"

namespace game {

void registerGameTypes(engine::TypeRegistry&) {}

}  // namespace game
