#pragma once
// The blocker in front of the antagonist's room.
#include "engine/core/game_object.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class Obstacles : public singleton<Obstacles> {
public:
    engine::Ref<engine::GameObject> VessaRoomObstacle;

    void HandleObstacleActivation(bool state);

    static void Describe(engine::TypeBuilder<Obstacles>& t);
};

}  // namespace game
