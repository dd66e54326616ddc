#pragma once
// A triangle-mesh collider. The triangles come, in this order of preference, from SetTriangles,
// from the mesh source the world's Physics was given (Physics::SetMeshSource: the renderer's
// mesh named `mesh`), or from the built-in primitive named `mesh` ("Cube", "Plane", "Quad").
// A concave mesh on a dynamic body collides as its convex hull; queries still see the triangles.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_data.h"

namespace engine {

class MeshCollider : public Collider {
public:
    ShapeValue<std::string> mesh = std::string("Cube");
    ShapeValue<bool> convex = false;  // collide as the convex hull of the vertices

    // Triangles given in code, in the object's space; they replace `mesh` from now on.
    void SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices);
    // Goes back to taking the mesh named `mesh`.
    void ClearTriangles();
    // Triangles set in code, or null.
    const MeshData* triangles() const { return hasTriangles_ ? &triangles_ : nullptr; }

    ColliderShape shapeDesc() const override;
    static void Describe(TypeBuilder<MeshCollider>& t);

private:
    MeshData triangles_;
    bool hasTriangles_ = false;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
