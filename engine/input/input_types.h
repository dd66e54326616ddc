#pragma once
namespace engine {
class TypeRegistry;
// Registers the touch controls: TouchControl (abstract), TouchJoystick, TouchLookArea.
void registerInputTypes(TypeRegistry& types);
}  // namespace engine
