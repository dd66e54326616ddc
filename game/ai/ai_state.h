#pragma once
// The antagonist's states.
#include <cstdint>

namespace engine { class TypeRegistry; }

namespace game {

enum class AIState : std::int32_t { Idle = 0, Chasing = 1, Killing = 2, Dead = 3 };

// "Idle", "Chasing", ...; "?" outside the enumeration.
const char* AIStateName(AIState state);
void registerAIState(engine::TypeRegistry& types);

}  // namespace game
