#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// The look-at detector, the prop bases, doors and drawers, and their scene checks.
void registerInteractionTypes(engine::TypeRegistry& types);
}  // namespace game
