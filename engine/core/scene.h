#pragma once
// A loaded scene: its root objects and the scene-level sections of its file.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    // Scene-level sections of the file ("ambient", ...), each checked by the registry.
    const nlohmann::json& section(const std::string& key) const;
    nlohmann::json sections = nlohmann::json::object();
    // True once the scene's objects have gone live (after a load completes).
    bool live() const { return live_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // The root named `name` (the first one), or null.
    GameObject* FindRoot(const std::string& name) const;
    std::string file;  // where it was read from, if a file

private:
    friend class World;
    friend class GameObject;
    friend class SceneLoader;
    friend class SceneManager;
    World* world_;
    std::string name_;
    bool live_ = false;
    bool persistent_ = false;  // the scene that holds objects kept across loads
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
