#pragma once
namespace engine {
class TypeRegistry;
}
namespace game {
// The scene designers' relays, self-destroying objects, prop helpers, the frame-rate line, the
// HUD gathering and the coin burst, and their scene checks.
void registerUtilTypes(engine::TypeRegistry& types);
}  // namespace game
