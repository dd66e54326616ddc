/*
 * Resolves a renderer's mesh by name and bakes its current pose into a standalone copy. BakeMesh
 * fetches the mesh through sharedMesh, lets the pose source write its pose, then applies bones,
 * scale and offsets in that order before fitting the normals.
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
    // A failed lookup is not cached: while the result is null, each call asks Render again.
    if (mesh_ && resolvedName_ == mesh) return mesh_;
    resolvedName_ = mesh;
    mesh_ = mesh.empty() ? nullptr : world().get<Render>().FindMesh(mesh);
    return mesh_;
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    // Taking over the mesh's name makes sharedMesh return this mesh until `mesh` is changed.
    mesh = mesh_ ? mesh_->name : std::string();
    resolvedName_ = mesh;
}

void SkinnedMeshRenderer::SetPoseSource(Component* source) { poseSource_ = source; }

bool SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    out = Mesh();
    auto src = sharedMesh();
    if (!src) return false;
    // Must run before the pose fields are read below, or the bake would use the previous pose.
    if (auto* source = dynamic_cast<SkinPoseSource*>(poseSource_.get())) source->WritePose(*this);
    out = *src;
    out.name = src->name + " (Baked)";
    // The copy is frozen: it follows no bones.
    out.boneIndices.clear();
    out.boneWeights.clear();
    if (src->skinned() && !boneMatrices.empty()) {
        for (size_t i = 0; i < out.vertices.size() && i < src->boneWeights.size(); ++i) {
            Mat4 m(0);
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                const float w = src->boneWeights[i][k];
                const size_t bone = src->boneIndices[i][size_t(k)];
                if (w <= 0 || bone >= boneMatrices.size()) continue;
                m += boneMatrices[bone] * w;
                sum += w;
            }
            if (sum <= 0) continue;                  // follows no bone: stays at rest
            // If weights are 0.6 and 0.4 and the second bone has no matrix, 0.4 of identity is
            // added; otherwise the vertex would shrink toward the origin.
            if (sum < 0.999f) m += Mat4(1) * (1 - sum);  // weight of bones without a matrix: rest
            out.vertices[i] = Vec3(m * Vec4(out.vertices[i], 1));
            if (i < out.normals.size()) {
                const Vec3 n = glm::mat3(m) * out.normals[i];
                // A normal collapsed to almost nothing keeps its old direction, as normalizing it
                // could give NaN.
                if (glm::dot(n, n) > 1e-12f) out.normals[i] = glm::normalize(n);
            }
        }
    }
    const bool scaled = poseScale != Vec3(1, 1, 1);
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        out.vertices[i] *= poseScale;
        if (i < poseOffsets.size()) out.vertices[i] += poseOffsets[i];
    }
    // A zero scale on an axis rules out the division by poseScale below, so normals come from the
    // triangles instead.
    const bool flat = poseScale.x == 0 || poseScale.y == 0 || poseScale.z == 0;
    if (!poseOffsets.empty() || flat || out.normals.size() != out.vertices.size()) {
        out.RecalculateNormals();
    } else if (scaled) {
        // Normals follow the inverse of a scale, so surfaces keep facing the right way.
        for (Vec3& n : out.normals) n = glm::normalize(n / poseScale);
    }
    return true;
}

}  // namespace engine
