/*
 * Gathers the candidate files, parses each one and runs checks in layers: the loader's read, then
 * the scene checks held by the type registry, then the level check if asked for. A layer runs only
 * when the one before produced a scene, and the level check also needs an empty error list. One
 * booted world serves the whole call, while each file starts with its own list, which is printed
 * and added to the total that decides the return value.
 */
#include "apps/darkhouse/checker.h"

#include <algorithm>
#include <iostream>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/gates.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace darkhouse {

namespace fs = std::filesystem;

namespace {

bool IsSceneDoc(const engine::json& doc) { return doc.is_object() && doc.contains("scene"); }

// The strict size test keeps the subtraction from wrapping on short names, and leaves a file named
// just ".scenario.json" out of the match.
bool IsScenarioName(const fs::path& p) {
    const std::string n = p.filename().string();
    const std::string tail = ".scenario.json";
    return n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
}

// The level check of a gameplay scene, with its environment scene read from beside it.
void CheckLevelsOf(engine::World& world, const engine::Scene& scene, const fs::path& file,
                   std::vector<std::string>& errors) {
    const std::string envName = EnvironmentSceneName(scene);
    std::unique_ptr<engine::Scene> env;
    if (!envName.empty()) {
        const fs::path envFile = file.parent_path() / (envName + ".json");
        std::vector<std::string> envErrors;
        env = engine::SceneLoader(world, file.parent_path()).ReadFile(envFile, envErrors);
        // Stops here because a check without the named environment would blame the level for
        // everything that lives in that scene.
        if (!env) {
            errors.push_back(file.string() + ": its environment scene \"" + envName + "\" (" + envFile.string() +
                             ") cannot be read, so its levels are not checked" +
                             (envErrors.empty() ? "" : ": " + envErrors.front()));
            return;
        }
    }
    CheckLevels(world, scene, env.get(), errors);
}

}  // namespace

int CheckScenes(const fs::path& path, std::ostream& out, std::ostream& err, const CheckOptions& options) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    const bool single = st.type() == fs::file_type::regular;
    if (!single && st.type() != fs::file_type::directory) {
        err << "error " << path.string() << ": "
            << (st.type() == fs::file_type::not_found ? "no such file or folder" : "not a scene file or a folder")
            << "\n";
        return 2;
    }
    auto booted = Boot({});
    engine::World& world = *booted;
    const engine::TypeRegistry& types = world.types();

    std::vector<fs::path> files;
    if (single) {
        files.push_back(path);
    } else {
        // A failed increment sets `ec` and ends the walk. The files found up to then are still
        // checked, and the failure itself counts as one error below.
        for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code kindError;
            if (it->is_directory(kindError)) {
                // Only folders met inside the walk are tested, so a `prefabs` or hidden folder
                // passed as `path` itself is still searched.
                if (name == "prefabs" || (name.size() > 1 && name[0] == '.')) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(kindError) && it->path().extension() == ".json" && !IsScenarioName(it->path()))
                files.push_back(it->path());
        }
        if (ec) err << "error " << path.string() << ": cannot be read through (" << ec.message() << ")\n";
        // Directory order is unspecified; sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
    }

    size_t scenes = 0, errorsTotal = ec ? 1 : 0;
    for (const auto& f : files) {
        std::vector<std::string> errors;
        engine::json doc;
        if (engine::ReadJsonFile(f, doc, errors, engine::SceneLoader::Limits())) {
            if (!IsSceneDoc(doc)) {
                // Leaves before the counter, so other JSON files are not in the summary. A file
                // that fails to parse does reach it and counts as a scene file.
                if (!single) continue;  // some other JSON file
                errors.push_back(f.string() + ": not a scene file (a scene holds a top-level \"scene\" key)");
            } else {
                engine::SceneLoader loader(world, f.parent_path());
                auto scene = loader.Read(doc, f.string(), errors);
                if (scene)
                    for (const auto& check : types.sceneChecks()) check(*scene, errors);
                if (scene && errors.empty() && options.levels && HasLevels(*scene)) CheckLevelsOf(world, *scene, f, errors);
            }
        }
        ++scenes;
        for (const auto& e : errors) err << "error " << e << "\n";
        errorsTotal += errors.size();
    }
    out << scenes << (scenes == 1 ? " scene file" : " scene files") << " checked, " << errorsTotal
        << (errorsTotal == 1 ? " error\n" : " errors\n");
    return errorsTotal ? 1 : 0;
}

int CheckScenes(const fs::path& path, std::ostream& out, const CheckOptions& options) {
    return CheckScenes(path, out, out, options);
}

}  // namespace darkhouse
