#pragma once
// A deformable mesh: the mesh in its rest shape plus the current pose, kept simple as a scale
// of the rest shape and an offset per vertex. BakeMesh freezes the pose into a static mesh.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
public:
    std::string mesh;                  // as MeshRenderer::mesh
    Vec3 poseScale{1, 1, 1};           // applied to the rest shape first
    std::vector<Vec3> poseOffsets;     // then added, vertex by vertex (missing entries: none)

    std::shared_ptr<const Mesh> sharedMesh();
    void SetMesh(std::shared_ptr<const Mesh> m);

    // Writes the mesh in its current pose (in the renderer's own space) to `out`, with normals
    // that fit the new shape. False, leaving `out` empty, when there is no mesh.
    bool BakeMesh(Mesh& out);

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);

private:
    std::shared_ptr<const Mesh> mesh_;
    std::string resolvedName_;
};

}  // namespace engine
