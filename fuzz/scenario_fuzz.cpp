// The scenario reader: any text must give a checked scenario or errors with their paths, never
// a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/darkhouse/scenario_format.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::TypeRegistry* types = [] {
        auto* t = new engine::TypeRegistry;  // lives for the whole process
        engine::registerEngineTypes(*t);
        game::registerGameTypes(*t);
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::json doc;
    std::vector<std::string> errors;
    if (!engine::ParseJsonText(text, "fuzz.json", doc, errors, engine::SceneLoader::Limits())) return 0;
    darkhouse::CheckScenario(doc, "fuzz.json", *types);
    return 0;
}
