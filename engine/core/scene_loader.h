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
//
// Limits, so no file can exhaust the stack, the memory or the time (each gives an error):
// file size, JSON nesting, object nesting, objects per scene, prefab nesting and expansions.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace engine {

class World;
class Scene;

class SceneLoader {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t(32) << 20;  // a scene or prefab file (100,000 room-style objects fit)
    static constexpr int kMaxJsonDepth = 256;            // arrays and objects inside one another
    static constexpr int kMaxObjectDepth = 64;           // objects under one another
    static constexpr int kMaxPrefabDepth = 16;           // prefabs made from prefabs
    static constexpr std::size_t kMaxObjects = 1000000;  // objects in one scene, children included
    static constexpr std::size_t kMaxPrefabInstances = 10000;                // in one scene
    static constexpr std::size_t kMaxPrefabBytes = std::size_t(64) << 20;  // prefab text expanded, summed
    // The JSON limits scene, prefab and scenario files are read with.
    static JsonLimits Limits();

    SceneLoader(World& world, std::filesystem::path folder) : world_(world), folder_(std::move(folder)) {}

    // Null on errors (every error in `errors`); the scene's objects exist but are not live.
    std::unique_ptr<Scene> Read(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);
    std::unique_ptr<Scene> ReadFile(const std::filesystem::path& path, std::vector<std::string>& errors);
    // The text of a scene file: the same result and errors as Parse then Read, but each object
    // is read as soon as it is parsed.
    std::unique_ptr<Scene> ReadText(const std::string& text, const std::string& file, std::vector<std::string>& errors);
    // Parses JSON with comments; a syntax error is reported with its line and column.
    static bool Parse(const std::string& text, const std::string& file, nlohmann::json& out, std::vector<std::string>& errors);

private:
    class Reader;
    struct Load;
    std::unique_ptr<Scene> Finish(Load& load, const nlohmann::json& doc, std::vector<std::string>& errors);
    World& world_;
    std::filesystem::path folder_;
};

}  // namespace engine
