#pragma once
// The one way a world of the game is made: the runner, the checker, the desktop window and the
// tests all boot through here, so they share the same types, folders, settings and platform.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine { class Platform; }

namespace darkhouse {

// Every engine and game type, registered once per process.
const engine::TypeRegistry& GameTypes();

// The game's folders: DARKHOUSE_SCENES / DARKHOUSE_ASSETS, else the source tree's.
std::filesystem::path GameScenes();
std::filesystem::path GameAssets();
// Where the desktop game keeps its settings: DARKHOUSE_SETTINGS, else
// $XDG_DATA_HOME/darkhouse/settings.json, else ~/.local/share/darkhouse/settings.json.
std::filesystem::path DefaultSettingsFile();

struct BootOptions {
    std::uint32_t seed = 0;
    std::filesystem::path scenes;        // empty: the world's default folder
    std::filesystem::path assets;        // the folder holding sounds/; empty: "assets"
    std::filesystem::path settingsFile;  // empty: the store lives in memory only
    std::vector<std::string> traces;     // log trace channels to enable
    // Installed before anything is logged, so a damaged settings file is reported through it.
    std::function<void(const engine::LogEntry&)> logSink;
    // Attached to the world (address opener, screen size); null: none.
    engine::Platform* platform = nullptr;
};

std::unique_ptr<engine::World> Boot(const BootOptions& options);

}  // namespace darkhouse
