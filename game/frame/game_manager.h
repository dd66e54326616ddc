#pragma once
// The gameplay scene's registry of the player, the controller, the carried lighter, the
// antagonist and the gun, with the per-frame and per-physics-step callback lists.
#include <functional>
#include <vector>

#include "engine/character/first_person_controller.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class GameManager : public singleton<GameManager> {
public:
    using TickUpdate = std::function<void()>;
    using FixedTickUpdate = std::function<void()>;

    engine::Ref<engine::Transform> player;
    std::vector<TickUpdate> m_TickUpdate;
    std::vector<FixedTickUpdate> m_FixedTickUpdate;
    engine::Ref<engine::FirstPersonController> _playerConroller;
    engine::Ref<engine::GameObject> lighter;
    engine::Ref<engine::GameObject> AI_Vessa;
    engine::Ref<engine::GameObject> Gun;

    void SetPlayerPos(engine::Transform* pos);
    void SetVessaPos(engine::Transform* pos);
    void PlayerControles(bool Status);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<GameManager>& t);
};

}  // namespace game
