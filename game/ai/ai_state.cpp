/*
 * Ties the states to their names in two places, the text for logs and the registry's table for
 * data, so a new state needs an entry in both.
 */
#include "game/ai/ai_state.h"

#include "engine/core/type_registry.h"

namespace game {

const char* AIStateName(AIState state) {
    switch (state) {
        case AIState::Idle:
            return "Idle";
        case AIState::Chasing:
            return "Chasing";
        case AIState::Killing:
            return "Killing";
        case AIState::Dead:
            return "Dead";
    }
    // Reached when an integer outside 0 to 3 was cast to the enum.
    return "?";
}

void registerAIState(engine::TypeRegistry& types) {
    types.enumeration<AIState>("AIState", {{"Idle", int(AIState::Idle)},
                                           {"Chasing", int(AIState::Chasing)},
                                           {"Killing", int(AIState::Killing)},
                                           {"Dead", int(AIState::Dead)}});
}

}  // namespace game
