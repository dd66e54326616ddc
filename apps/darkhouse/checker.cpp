/*
 * Walks a folder for JSON files, reads each as a scene in one shared world and prints the errors
 * found. Each file passes through parsing, then the loader, then the registered scene checks, all
 * adding to one error list per file. The return value is meant as a process exit code.
 */
#include "apps/darkhouse/checker.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/darkhouse/boot.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace darkhouse {

namespace fs = std::filesystem;

int CheckScenes(const fs::path& folder, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        out << "error " << folder.string() << ": not a folder\n";
        return 2;
    }
    // Default options name no settings file, so checking does not touch the player's settings.
    auto booted = Boot({});
    engine::World& world = *booted;
    const engine::TypeRegistry& types = world.types();

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it) {
        // Prefabs are checked where scenes use them.
        if (it->is_directory() && it->path().filename() == "prefabs") { it.disable_recursion_pending(); continue; }
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    size_t scenes = 0, errorsTotal = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<std::string> errors;
        engine::json doc;
        // A file that fails to parse skips this block but still counts as a scene file below,
        // while a scenario leaves by continue and is not counted.
        if (engine::SceneLoader::Parse(ss.str(), f.string(), doc, errors)) {
            // Scenario files sit beside fixture scenes; they are the runner's, not scenes.
            if (doc.is_object() && doc.contains("steps")) continue;
            // Prefab paths are relative to the scenes folder being checked.
            engine::SceneLoader rootLoader(world, folder);
            auto scene = rootLoader.Read(doc, f.string(), errors);
            // The checks need a built scene, so they are skipped when Read gives none.
            if (scene)
                for (const auto& check : types.sceneChecks()) check(*scene, errors);
        }
        ++scenes;
        for (const auto& e : errors) out << "error " << e << "\n";
        errorsTotal += errors.size();
    }
    out << scenes << (scenes == 1 ? " scene file" : " scene files") << " checked, " << errorsTotal
        << (errorsTotal == 1 ? " error\n" : " errors\n");
    return errorsTotal ? 1 : 0;
}

}  // namespace darkhouse
