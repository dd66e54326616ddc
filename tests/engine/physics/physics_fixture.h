#pragma once
// A fresh world with the physics types, and small builders for test scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

struct Registered {
    TypeRegistry types;
    Registered() { registerPhysicsTypes(types); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Registered reg;
    World world{reg.types};

    Physics& physics() { return world.get<Physics>(); }

    GameObject& Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0, GameObject* parent = nullptr) {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        if (parent) go.transform().SetParent(&parent->transform(), false);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>()->size = size;
        return go;
    }
    GameObject& Sphere(const std::string& name, Vec3 position, float radius, int layer = 0) {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        go.AddComponent<SphereCollider>()->radius = radius;
        return go;
    }
    // A 20 x 20 floor whose top is at y = 0.
    GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }

    void Frames(int n) { world.Run(n, 1.0f / 60.0f); }
};

// Writes every trigger callback its object receives as "<object> enter|stay|exit <other>".
class TriggerLog : public Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& c) override { Write("enter", c); }
    void OnTriggerStay(Collider& c) override { Write("stay", c); }
    void OnTriggerExit(Collider& c) override { Write("exit", c); }

private:
    void Write(const char* what, Collider& c) { out->push_back(name() + " " + what + " " + c.name()); }
};

inline TriggerLog& Listen(GameObject& go, std::vector<std::string>& out) {
    TriggerLog* log = go.AddComponent<TriggerLog>();
    log->out = &out;
    return *log;
}

// "A enter B", "A stay B" x n, ... collapsed to "A enter B", "A stay B", ...: repeats of a line
// are folded so tests can state the order of phases without counting steps.
inline std::vector<std::string> Phases(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (out.empty() || out.back() != l) out.push_back(l);
    return out;
}

}  // namespace physics_test
