/*
 * Makes the physics components known to the type registry and adds a check that walks a scene's
 * object trees for values the shapes and bodies cannot use. The registry calls CheckScene, which
 * goes down from every root and appends one message per fault to a shared list. Nothing is
 * corrected or stopped here, so one pass can report several faults.
 */
#include "engine/physics/physics_types.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

// Prints six decimals, then drops the trailing zeros and a bare point: 2.500000 becomes 2.5 and
// 0.000000 becomes 0. Values smaller than the sixth decimal also print as 0; inf and nan pass
// unchanged.
std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Values the field types accept but the shapes cannot use.
void CheckObject(const GameObject& go, std::vector<std::string>& errors) {
    auto fault = [&](const std::string& type, const std::string& what) {
        errors.push_back(go.path() + ": " + type + ": " + what);
    };
    // Written as !(v >= 0) because NaN fails every comparison and v < 0 would let it through; the
    // second test catches infinity. Zero is accepted, as shapes get a minimum extent when built.
    auto nonNegative = [&](const std::string& type, const char* field, float v) {
        if (!(v >= 0) || !std::isfinite(v)) fault(type, std::string(field) + " must be a number 0 or more, found " + Num(v));
    };
    for (const auto& c : go.components()) {
        if (auto* b = dynamic_cast<const BoxCollider*>(c.get())) {
            nonNegative("BoxCollider", "size.x", b->size->x);
            nonNegative("BoxCollider", "size.y", b->size->y);
            nonNegative("BoxCollider", "size.z", b->size->z);
        } else if (auto* s = dynamic_cast<const SphereCollider*>(c.get())) {
            nonNegative("SphereCollider", "radius", s->radius);
        } else if (auto* k = dynamic_cast<const CapsuleCollider*>(c.get())) {
            nonNegative("CapsuleCollider", "radius", k->radius);
            nonNegative("CapsuleCollider", "height", k->height);
            if (k->direction < 0 || k->direction > 2)
                fault("CapsuleCollider", "direction must be 0 (x), 1 (y) or 2 (z), found " + std::to_string(k->direction));
        } else if (auto* cc = dynamic_cast<const CharacterController*>(c.get())) {
            nonNegative("CharacterController", "radius", cc->radius);
            nonNegative("CharacterController", "height", cc->height);
            nonNegative("CharacterController", "stepOffset", cc->stepOffset);
            nonNegative("CharacterController", "skinWidth", cc->skinWidth);
            // The negated range also reports NaN, which two plain out-of-range tests would miss.
            if (!(cc->slopeLimit >= 0 && cc->slopeLimit <= 180))
                fault("CharacterController", "slopeLimit must be 0 to 180 degrees, found " + Num(cc->slopeLimit));
        } else if (auto* rb = dynamic_cast<const Rigidbody*>(c.get())) {
            // Zero is a fault here, unlike for the sizes: Bullet takes a zero mass to mean an
            // immovable body.
            if (!(rb->mass > 0) || !std::isfinite(rb->mass))
                fault("Rigidbody", "mass must be more than 0, found " + Num(rb->mass));
        }
    }
    // Children come after their parent's own components, so messages follow the hierarchy from the
    // top down.
    for (const auto& child : go.children()) CheckObject(*child, errors);
}

void CheckScene(const Scene& scene, std::vector<std::string>& errors) {
    for (const auto& root : scene.roots()) CheckObject(*root, errors);
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& types) {
    types.add<Collider>("Collider");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<MeshCollider>("MeshCollider");
    types.add<CharacterController>("CharacterController");
    types.add<Rigidbody>("Rigidbody");
    types.addSceneCheck(CheckScene);
}

}  // namespace engine
