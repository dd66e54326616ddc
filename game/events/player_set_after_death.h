#pragma once
// The respawn after a death: the player back at the start of the encounter that killed them,
// its arrival trigger armed again. Which encounter ran is told by which of the two detection
// keys exist in the settings store (only their presence counts).
#include "engine/core/game_object.h"
#include "game/common/singleton.h"

namespace engine { class Transform; template <class T> class TypeBuilder; }

namespace game {

class PlayerSetAfterDeath : public singleton<PlayerSetAfterDeath> {
public:
    engine::Ref<engine::Transform> FirstTime;
    engine::Ref<engine::GameObject> FirstVessaActiveObject;
    engine::Ref<engine::GameObject> SecondVessaActiveObject;
    engine::Ref<engine::Transform> SecondTime;

    void SetPlayerPosition();

    static void Describe(engine::TypeBuilder<PlayerSetAfterDeath>& t);
};

}  // namespace game
