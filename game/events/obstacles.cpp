/*
 * Gives event lists a way to switch the room's blocker on or off, while FuseCircuit reaches the
 * same object through the singleton.
 */
#include "game/events/obstacles.h"

#include "engine/core/type_registry.h"

namespace game {

void Obstacles::Describe(engine::TypeBuilder<Obstacles>& t) {
    t.field("VessaRoomObstacle", &Obstacles::VessaRoomObstacle)
        .op("HandleObstacleActivation", &Obstacles::HandleObstacleActivation);
}

void Obstacles::HandleObstacleActivation(bool state) {
    if (VessaRoomObstacle) VessaRoomObstacle->SetActive(state);
}

}  // namespace game
