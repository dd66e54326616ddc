#pragma once
namespace engine {
class TypeRegistry;
// Registers NavMeshSource, NavMeshAgent, the NavArea enumeration and the "navmesh" section.
void registerNavTypes(TypeRegistry& types);
}  // namespace engine
