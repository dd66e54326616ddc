// The scenario reader: any text must give a checked scenario or errors with their paths, never
// a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/darkhouse/scenario_format.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "apps/darkhouse/boot.h"
#include "engine/core/type_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::TypeRegistry* types = &darkhouse::GameTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::json doc;
    std::vector<std::string> errors;
    if (!engine::ParseJsonText(text, "fuzz.json", doc, errors, engine::SceneLoader::Limits())) return 0;
    darkhouse::CheckScenario(doc, "fuzz.json", *types);
    return 0;
}
