#pragma once
// Reads a scene document into a scene that is not live yet. Every check runs before the scene
// may go live: unknown types, fields, sections or operations, wrong value types, unresolved
// references. All errors of a file are reported together, each naming file, JSON path and reason.
//
// Document: {"scene": "Name", "<section>": {...}, "objects": [object, ...]}
// Object:   {"id", "name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
//            "components": [{"type": "Door", "enabled": true, "<field>": value, ...}],
//            "children": [object, ...]}
//        or {"prefab": "prefabs/door.json", <any of the keys above to override>,
//            "set": {"Door": {"<field>": value}, "Child/Path/Type": {...}}}
// A prefab file holds one object. Ids and paths inside a prefab resolve within its instance
// first, then in the scene.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Scene;

class SceneLoader {
public:
    SceneLoader(World& world, std::filesystem::path folder) : world_(world), folder_(std::move(folder)) {}

    // Null on errors (every error in `errors`); the scene's objects exist but are not live.
    std::unique_ptr<Scene> Read(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);
    std::unique_ptr<Scene> ReadFile(const std::filesystem::path& path, std::vector<std::string>& errors);
    // Parses JSON with comments; a syntax error is reported with its line and column.
    static bool Parse(const std::string& text, const std::string& file, nlohmann::json& out, std::vector<std::string>& errors);

private:
    class Reader;
    World& world_;
    std::filesystem::path folder_;
};

}  // namespace engine
