#pragma once
// A deformable mesh: the mesh in its rest shape plus the current pose. A skinned mesh (one with
// bone weights) follows `boneMatrices`; then every mesh takes a scale of its shape and an offset
// per vertex. BakeMesh freezes the pose into a static mesh.
//
// A pose source (a rig, see engine/anim/procedural_rig.h) may be attached: BakeMesh asks it to
// write the pose first, so posing costs nothing until something draws or bakes the mesh.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer;

// Writes a renderer's pose on demand.
class SkinPoseSource {
public:
    virtual void WritePose(SkinnedMeshRenderer& renderer) = 0;

protected:
    ~SkinPoseSource() = default;
};

class SkinnedMeshRenderer final : public Renderer {
public:
    std::string mesh;                  // as MeshRenderer::mesh
    // Per bone, from the rest shape to the posed one, in the renderer's space (empty: rest).
    std::vector<Mat4> boneMatrices;
    Vec3 poseScale{1, 1, 1};           // applied to the (skinned) shape first
    std::vector<Vec3> poseOffsets;     // then added, vertex by vertex (missing entries: none)

    std::shared_ptr<const Mesh> sharedMesh();
    void SetMesh(std::shared_ptr<const Mesh> m);

    // `source` is a component: once it is destroyed the renderer keeps its last pose. Null
    // detaches.
    void SetPoseSource(Component* source);
    Component* poseSource() const { return poseSource_.get(); }

    // Writes the mesh in its current pose (in the renderer's own space) to `out`, with normals
    // that fit the new shape. False, leaving `out` empty, when there is no mesh.
    bool BakeMesh(Mesh& out);

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);

private:
    std::shared_ptr<const Mesh> mesh_;
    std::string resolvedName_;
    Ref<Component> poseSource_;
};

}  // namespace engine
