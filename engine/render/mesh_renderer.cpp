/*
 * Resolves the renderer's mesh name through the Render service and caches the result until the
 * name changes.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { t.base<Renderer>().field("mesh", &MeshRenderer::mesh); }

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() {
    // A failed lookup leaves mesh_ null, so the next call searches again and finds a mesh
    // registered since.
    if (mesh_ && resolvedName_ == mesh) return mesh_;
    mesh_ = nullptr;
    resolvedName_ = mesh;
    if (mesh.empty()) return nullptr;
    mesh_ = world().get<Render>().FindMesh(mesh);
    if (!mesh_ && !warned_) {
        warned_ = true;
        world().log().Warning("MeshRenderer on " + gameObject().path() + ": no mesh named \"" + mesh + "\"");
    }
    return mesh_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    mesh = mesh_ ? mesh_->name : std::string();
    // Recording the name makes sharedMesh return this mesh without a lookup.
    resolvedName_ = mesh;
}

}  // namespace engine
