#pragma once
// A world with every engine and game type registered, and scenes loaded from JSON text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/darkhouse/boot.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game::testing {

inline const engine::TypeRegistry& GameTypes() { return darkhouse::GameTypes(); }

// What the scene checker says of a scene text: the loader's errors, then the game's scene checks
// on the scene read (not made live).
inline std::vector<std::string> CheckSceneText(engine::World& world, const std::string& text,
                                               const std::string& file = "test.json") {
    std::vector<std::string> errors;
    engine::json doc;
    EXPECT_TRUE(engine::SceneLoader::Parse(text, file, doc, errors));
    engine::SceneLoader loader(world, ".");
    auto scene = loader.Read(doc, file, errors);
    EXPECT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    if (scene)
        for (const auto& check : world.types().sceneChecks()) check(*scene, errors);
    return errors;
}

class GameWorld : public ::testing::Test {
protected:
    // Booted as the game boots (seed 1, no folders, no settings file).
    GameWorld() : booted_(darkhouse::Boot(Seeded(1))), world(*booted_) {}
    static darkhouse::BootOptions Seeded(std::uint32_t seed) {
        darkhouse::BootOptions o;
        o.seed = seed;
        return o;
    }

    // Loads a scene document (JSON with comments); fails the test with every error otherwise.
    engine::Scene* Load(const std::string& text, engine::LoadMode mode = engine::LoadMode::Single) {
        auto r = world.scenes().LoadSceneFromText(text, "test.json", mode);
        std::string all;
        for (const auto& e : r.errors) all += e + "\n";
        EXPECT_TRUE(r.scene) << all;
        return r.scene;
    }
    engine::GameObject* Find(const std::string& path) { return world.FindPath(path); }
    template <class T> T* Get(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_TRUE(go) << "no object " << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    void Frames(int n) { world.Run(n, 1.0f / 60.0f); }
    // Runs frames until `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }
    bool Logged(const std::string& text) { return world.log().Contains(text); }

private:
    std::unique_ptr<engine::World> booted_;

protected:
    engine::World& world;
};

}  // namespace game::testing
