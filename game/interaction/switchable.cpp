/*
 * Finds an object's switchable component by dynamic_cast, as ISwitchable has no component base
 * class.
 */
#include "game/interaction/switchable.h"

#include "engine/core/game_object.h"

namespace game {

ISwitchable* FindSwitchable(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (auto* s = dynamic_cast<ISwitchable*>(c.get())) return s;
    return nullptr;
}

}  // namespace game
