#include "game/ai/ai_types.h"

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "game/ai/ai_character.h"
#include "game/common/scene_check.h"

namespace game {

namespace {

// How far from the mesh the agent may stand and still be put on it.
constexpr float kAgentReach = 2.0f;

void CollectSources(const engine::GameObject& go, engine::NavGeometry& geometry) {
    if (!go.activeSelf()) return;
    for (const engine::NavMeshSource* s : go.GetComponents<engine::NavMeshSource>())
        if (s->enabled()) s->AddTo(geometry);
    for (const auto& c : go.children()) CollectSources(*c, geometry);
}

// The scene's own build settings ("navmesh" section), defaults otherwise.
engine::NavMeshSettings ReadNavSettings(const engine::TypeRegistry& types, const engine::Scene& scene) {
    engine::NavMeshSettings settings;
    const nlohmann::json& section = scene.section("navmesh");
    if (section.is_null()) return settings;
    engine::ReadContext ctx(types, scene.file);
    ctx.Push("navmesh");
    engine::ReadNavMeshSettings(section, settings, ctx);
    return settings;
}

}  // namespace

void registerAiTypes(engine::TypeRegistry& types) {
    registerAIState(types);
    types.add<AiCharacter>("AiCharacter");

    // Without an agent she never moves; standing off the walkable floor of her own scene, her
    // agent is never placed and the chase stands still. (A scene without navigation geometry
    // takes its floor from another scene, so only the agent is checked there.)
    AddSceneCheck<AiCharacter>(types, [&types](const AiCharacter& ai, const engine::Scene& scene,
                                               const std::string& where, std::vector<std::string>& errors) {
        if (!ai.gameObject().GetComponent<engine::NavMeshAgent>()) {
            errors.push_back(where + ": AiCharacter has no NavMeshAgent on its object, so the chase cannot move her");
            return;
        }
        engine::NavGeometry geometry;
        for (const auto& root : scene.roots()) CollectSources(*root, geometry);
        if (geometry.empty()) return;
        engine::World scratch(types);
        engine::NavMesh& mesh = scratch.get<engine::NavMesh>();
        const engine::Vec3 at = ai.transform().position();
        if (!mesh.BuildFromGeometry(geometry, ReadNavSettings(types, scene)) || !mesh.SamplePosition(at, kAgentReach)) {
            char pos[96];
            std::snprintf(pos, sizeof pos, "(%g, %g, %g)", at.x, at.y, at.z);
            errors.push_back(where + ": AiCharacter stands at " + pos +
                             ", outside the navigation mesh (more than 2 m from it), so her agent cannot move");
        }
    });
}

}  // namespace game
