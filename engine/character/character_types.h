#pragma once
namespace engine {
class TypeRegistry;
// Registers FirstPersonController. Its CharacterController comes with registerPhysicsTypes.
void registerCharacterTypes(TypeRegistry& types);
}  // namespace engine
