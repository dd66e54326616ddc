#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Story: dialogue sequences and the antagonist's speech lines. Its scene check also covers the
// cutscenes' events objects.
void registerStoryTypes(engine::TypeRegistry& types);
}  // namespace game
