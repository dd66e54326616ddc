#pragma once
// A world with the render types registered, and helpers to add registered components.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render.h"
#include "engine/render/render_types.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace render_test {

using namespace engine;

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : world(Types()) {}

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            registerRenderTypes(t);
            return t;
        }();
        return types;
    }

    Render& render() { return world.get<Render>(); }

    // Adds a registered component, so Instantiate copies its fields.
    template <class T>
    T& Add(GameObject& go, const char* type) {
        return *static_cast<T*>(go.AddComponent(*world.types().find(type)));
    }
    GameObject& Child(GameObject& parent, const std::string& name) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetParent(&parent.transform());
        return go;
    }
    Scene* Load(const std::string& text, LoadMode mode = LoadMode::Single) {
        auto r = world.scenes().LoadSceneFromText(text, "test.json", mode);
        EXPECT_TRUE(r) << (r.errors.empty() ? std::string() : r.errors[0]);
        return r.scene;
    }
    // The errors of a scene that must not load.
    std::vector<std::string> Errors(const std::string& text) {
        auto r = world.scenes().LoadSceneFromText(text, "bad.json");
        EXPECT_FALSE(r);
        return r.errors;
    }

    World world;
};

}  // namespace render_test
