/*
 * Walks the object's hierarchy for renderers or colliders, changes the objects found, and ends by
 * destroying the component itself. Both methods first gather engine::Ref handles and only then add
 * or destroy, so the walk is over before the hierarchy changes. Handles that have gone empty by
 * their turn are passed over.
 */
#include "game/util/generate_colliders.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void GenerateColliders::Describe(engine::TypeBuilder<GenerateColliders>& t) {
    // The operation is published under the method's own spelling; data that calls it by name needs
    // exactly this text.
    t.op("GanerateColliders", &GenerateColliders::GanerateColliders)
        .op("RemoveColliders", &GenerateColliders::RemoveColliders);
}

void GenerateColliders::GanerateColliders() {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>())
        renderers.emplace_back(r);
    for (const auto& ref : renderers) {
        engine::MeshRenderer* r = ref.get();
        if (!r) continue;
        engine::GameObject& go = r->gameObject();
        // This also covers an object with two mesh renderers: the second finds the collider added
        // for the first.
        if (go.GetComponent<engine::Collider>()) continue;
        engine::MeshCollider* collider = go.AddComponent<engine::MeshCollider>();
        collider->mesh = r->mesh;
        if (auto m = r->sharedMesh()) {
            std::vector<int> indices(m->indices.begin(), m->indices.end());
            collider->SetTriangles(m->vertices, std::move(indices));
        }
        world().log().Info("Add MeshCollider To Object Named " + go.name());
    }
    // This comes last because it destroys the component the method is running on.
    world().DestroyImmediate(this);
}

void GenerateColliders::RemoveColliders() {
    std::vector<engine::Ref<engine::Collider>> colliders;
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>()) colliders.emplace_back(c);
    for (const auto& ref : colliders) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        // The first collider of that object, which is this entry's only after the earlier ones went.
        world().DestroyImmediate(c->gameObject().GetComponent<engine::Collider>());
    }
    world().DestroyImmediate(this);
}

}  // namespace game
