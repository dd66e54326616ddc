#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// The scare triggers: the knocking door, falling furniture, the picture, the phone, the lights.
void registerScareTypes(engine::TypeRegistry& types);
}  // namespace game
