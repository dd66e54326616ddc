#pragma once
// Freezes a skinned mesh's current pose into a static copy: a new root object
// "SkinMeshToMesh" at this component's pose draws the baked mesh with the skinned renderer's
// materials. The skinned object stays as it was; the component removes itself.
#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class SkinMeshToMesh : public engine::Behaviour {
public:
    engine::Ref<engine::SkinnedMeshRenderer> skinmesh;

    void Convert();

    static void Describe(engine::TypeBuilder<SkinMeshToMesh>& t);

private:
    // The static copy's renderer, which also holds its mesh (the engine's mesh renderer is both).
    engine::Ref<engine::MeshRenderer> mesh;
    engine::Ref<engine::MeshRenderer> meshfilter;
};

}  // namespace game
