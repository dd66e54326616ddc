#pragma once
// Draws a mesh with its materials. `mesh` names a primitive ("Cube", "Sphere", "Capsule",
// "Cylinder", "Plane", "Quad") or a mesh registered with the Render service; code can also
// hand it a mesh of its own (a baked copy, say) with SetMesh.
#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    std::string mesh;

    // The mesh drawn: the one given by SetMesh while `mesh` still names it, else the named
    // one (null, with one warning, when no mesh has that name).
    std::shared_ptr<const Mesh> sharedMesh();
    void SetMesh(std::shared_ptr<const Mesh> m);

    static void Describe(TypeBuilder<MeshRenderer>& t);

private:
    std::shared_ptr<const Mesh> mesh_;
    std::string resolvedName_;
    bool warned_ = false;
};

}  // namespace engine
