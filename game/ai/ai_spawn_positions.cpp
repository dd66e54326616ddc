/*
 * Exposes the list of spawn points as a field that scene data can fill.
 */
#include "game/ai/ai_spawn_positions.h"

#include "engine/core/type_registry.h"

namespace game {

void AiSpawnPositions::Describe(engine::TypeBuilder<AiSpawnPositions>& t) {
    t.field("SpawnTransforms", &AiSpawnPositions::SpawnTransforms);
}

}  // namespace game
