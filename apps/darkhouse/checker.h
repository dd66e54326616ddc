#pragma once
// The scene checker: the loader's checks and the game's scene-data checks on scene files,
// without playing.
//
// A scene file is a `.json` file holding an object with a top-level "scene" key (its name).
// Under a folder every such file is checked, in folders at any depth except `prefabs/` (checked
// where scenes use them) and hidden ones; other JSON files (scenarios, catalogues, build and
// tool files) are passed over, and a `.json` that cannot be parsed is reported, since it may
// be a broken scene. A scene's prefab paths are resolved from the folder the scene file is in,
// as when it is loaded by name from that folder.
#include <filesystem>
#include <iosfwd>

namespace darkhouse {

struct CheckOptions {
    // Also prove each level completable (see gates.h): for every scene whose ActivityManager
    // lists activities, with the environment scene its EnvironmentSceneLoadManager names, read
    // from the same folder.
    bool levels = false;
};

// Checks one scene file or every scene file under a folder. Returns 0 when every scene file is
// sound, 1 when any has errors, 2 when the path cannot be checked. Error lines go to `err`,
// the summary to `out`.
int CheckScenes(const std::filesystem::path& path, std::ostream& out, std::ostream& err,
                const CheckOptions& options = {});
// Both to `out`.
int CheckScenes(const std::filesystem::path& path, std::ostream& out, const CheckOptions& options = {});

}  // namespace darkhouse
