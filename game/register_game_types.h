#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Registers every game component type with the registry (after registerEngineTypes).
void registerGameTypes(engine::TypeRegistry& types);
}  // namespace game
