#pragma once
namespace engine {
class TypeRegistry;
// Registers every engine type (core and each module) with the registry.
void registerEngineTypes(TypeRegistry& types);
}  // namespace engine
