#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Story: dialogue sequences and the antagonist's speech lines.
void registerStoryTypes(engine::TypeRegistry& types);
}  // namespace game
