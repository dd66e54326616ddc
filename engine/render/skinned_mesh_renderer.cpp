/*
 * Finds the rest mesh by name and bakes the current pose into a copy of it. sharedMesh() caches
 * the lookup, SetMesh() fills the same cache directly, and BakeMesh() reads through it.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render.h"

namespace engine {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.base<Renderer>()
        .field("mesh", &SkinnedMeshRenderer::mesh)
        .field("poseScale", &SkinnedMeshRenderer::poseScale)
        .field("poseOffsets", &SkinnedMeshRenderer::poseOffsets);
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::sharedMesh() {
    // Only a found mesh counts as cached; a name that gave null is looked up again on the next
    // call.
    if (mesh_ && resolvedName_ == mesh) return mesh_;
    resolvedName_ = mesh;
    mesh_ = mesh.empty() ? nullptr : world().get<Render>().FindMesh(mesh);
    return mesh_;
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    mesh = mesh_ ? mesh_->name : std::string();
    // Matching names make sharedMesh() return this mesh without a lookup, so it need not be
    // registered.
    resolvedName_ = mesh;
}

bool SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    out = Mesh();
    auto src = sharedMesh();
    if (!src) return false;
    out = *src;
    out.name = src->name + " (Baked)";
    const bool scaled = poseScale != Vec3(1, 1, 1);
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        out.vertices[i] *= poseScale;
        if (i < poseOffsets.size()) out.vertices[i] += poseOffsets[i];
    }
    const bool flat = poseScale.x == 0 || poseScale.y == 0 || poseScale.z == 0;
    // A zero scale cannot be divided by below, and offsets may turn surfaces in ways a scale
    // cannot describe.
    if (!poseOffsets.empty() || flat || out.normals.size() != out.vertices.size()) {
        out.RecalculateNormals();
    } else if (scaled) {
        // Normals follow the inverse of a scale, so surfaces keep facing the right way.
        for (Vec3& n : out.normals) n = glm::normalize(n / poseScale);
    }
    return true;
}

}  // namespace engine
