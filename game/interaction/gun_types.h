#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// The gun and the shot.
void registerGunTypes(engine::TypeRegistry& types);
}  // namespace game
