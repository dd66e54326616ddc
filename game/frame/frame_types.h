#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Game frame: the game manager, splash and scene loading.
void registerFrameTypes(engine::TypeRegistry& types);
}  // namespace game
