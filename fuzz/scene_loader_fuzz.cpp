// The scene loader with the game's types, as `darkhouse check` runs it: any text must give a
// scene or errors, never a crash, a hang or unbounded memory. Prefabs resolve from the frame
// fixtures, so inputs can reach real prefab files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "apps/darkhouse/boot.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::TypeRegistry* types = &darkhouse::GameTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::World world(*types);
    std::vector<std::string> errors;
    engine::json doc;
    if (!engine::SceneLoader::Parse(text, "fuzz.json", doc, errors)) return 0;
    engine::SceneLoader loader(world, std::string(DARKHOUSE_SOURCE_DIR) + "/tests/fixtures/frame");
    auto scene = loader.Read(doc, "fuzz.json", errors);
    if (scene)
        for (const auto& check : types->sceneChecks()) check(*scene, errors);
    return 0;
}
