#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Levels: activities, the activity manager and the environment loader that starts them.
void registerLevelTypes(engine::TypeRegistry& types);
}  // namespace game
