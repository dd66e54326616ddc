/*
 * Declares the call that registers the menu types with the engine.
 */
#pragma once

namespace engine { class TypeRegistry; }

namespace game {

void registerMenusTypes(engine::TypeRegistry& types);

}  // namespace game
