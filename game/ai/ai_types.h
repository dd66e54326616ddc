#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// The antagonist: its states and its brain.
void registerAiTypes(engine::TypeRegistry& types);
}  // namespace game
