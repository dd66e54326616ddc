#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Scene-wired story triggers: the antagonist encounters, the fuse box, the respawn.
void registerEventsTypes(engine::TypeRegistry& types);
}  // namespace game
