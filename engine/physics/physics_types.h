#pragma once
// Registers the physics components: Collider (abstract), BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, Rigidbody and CharacterController, and the checks of their
// scene values.
namespace engine {

class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace engine
