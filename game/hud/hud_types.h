#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Gameplay interface: the HUD manager.
void registerHudTypes(engine::TypeRegistry& types);
}  // namespace game
