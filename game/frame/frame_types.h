#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Game frame: managers reached as scene singletons, splash, scene loading, activities.
void registerFrameTypes(engine::TypeRegistry& types);
}  // namespace game
