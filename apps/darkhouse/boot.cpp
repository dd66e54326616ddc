/*
 * Builds a ready world in a fixed order: log channels and sink first, then folders, controls and
 * platform, and the settings file last. All worlds borrow one process-wide type registry, and the
 * path helpers give callers defaults that Boot itself does not apply.
 */
#include "apps/darkhouse/boot.h"

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/register_engine_types.h"
#include "game/hud/desktop_controls.h"
#include "game/register_game_types.h"

namespace darkhouse {

namespace fs = std::filesystem;

const engine::TypeRegistry& GameTypes() {
    // Made once and never torn down: worlds of every test share it.
    static const engine::TypeRegistry* types = [] {
        auto* t = new engine::TypeRegistry();
        engine::registerEngineTypes(*t);
        game::registerGameTypes(*t);
        return t;
    }();
    return *types;
}

// A variable that is set but empty counts as unset, so the source tree's folder is used.
fs::path GameScenes() {
    if (const char* s = std::getenv("DARKHOUSE_SCENES"); s && *s) return s;
    return fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
}

fs::path GameAssets() {
    if (const char* s = std::getenv("DARKHOUSE_ASSETS"); s && *s) return s;
    return fs::path(DARKHOUSE_SOURCE_DIR) / "assets";
}

fs::path DefaultSettingsFile() { return engine::SettingsStore::DefaultFile(); }

std::unique_ptr<engine::World> Boot(const BootOptions& options) {
    auto world = std::make_unique<engine::World>(GameTypes(), options.seed);
    engine::World& w = *world;
    for (const auto& t : options.traces) w.log().EnableTrace(t);
    if (options.logSink) w.log().AddSink(options.logSink);
    if (!options.scenes.empty()) w.scenes().SetFolder(options.scenes);
    if (!options.assets.empty()) {
        w.get<engine::Audio>().SetAssetFolder(options.assets);
        w.get<engine::Render>().SetAssetFolder(options.assets);
    }
    // Called for its effect on the world alone; the result is not used.
    w.get<game::DesktopControls>();
    if (options.platform) options.platform->Attach(w);
    // Open reports through the log, so the sink must already be in place.
    if (!options.settingsFile.empty()) w.settings().Open(options.settingsFile, w.log());
    return world;
}

}  // namespace darkhouse
