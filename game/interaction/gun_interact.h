#pragma once
// The gun: picked up like any item, then, after half a second of real time in which the player
// cannot walk, the aiming view takes over: the gun in hand, the fire button and the crosshair
// kept on screen while the rest of the HUD is hidden, and the antagonist placed and chasing.
#include "engine/camera/virtual_camera.h"
#include "engine/core/routine.h"
#include "game/interaction/pickables.h"

namespace engine { class Transform; }

namespace game {

class GunInteract : public Pickables {
public:
    engine::Ref<engine::VirtualCamera> VirtualCamera;  // the aiming view, activated when the gun is taken
    engine::Ref<engine::Transform> VessaActive;        // where she is placed then

    void ClickItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<GunInteract>& t);

    static constexpr double kAimDelaySeconds = 0.5;

private:
    engine::Routine RotateToVessa();
};

}  // namespace game
