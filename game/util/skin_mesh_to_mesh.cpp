/*
 * Bakes the skinned mesh into a newly allocated mesh, builds an object to draw it, and then
 * destroys the component, so a conversion happens once per component.
 */
#include "game/util/skin_mesh_to_mesh.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void SkinMeshToMesh::Describe(engine::TypeBuilder<SkinMeshToMesh>& t) {
    t.field("skinmesh", &SkinMeshToMesh::skinmesh)
        .state("mesh", &SkinMeshToMesh::mesh)
        .state("meshfilter", &SkinMeshToMesh::meshfilter)
        .op("Convert", &SkinMeshToMesh::Convert);
}

void SkinMeshToMesh::Convert() {
    // With no skinned renderer set, nothing is created and the component stays, so Convert can be
    // called again.
    engine::SkinnedMeshRenderer* skinned = skinmesh.get();
    if (!skinned) return;
    auto baked = std::make_shared<engine::Mesh>();
    skinned->BakeMesh(*baked);
    engine::GameObject& copy = world().CreateObject("SkinMeshToMesh");
    // Only position and rotation are taken over; this component's scale is not applied to the
    // copy.
    copy.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    engine::MeshRenderer* renderer = copy.AddComponent<engine::MeshRenderer>();
    mesh = renderer;
    meshfilter = renderer;
    renderer->SetMesh(std::move(baked));
    renderer->SetSharedMaterials(skinned->sharedMaterials());
    world().DestroyImmediate(this);
}

}  // namespace game
