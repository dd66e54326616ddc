#pragma once
// The shot, run by the HUD's fire button: the flash at the muzzle, the player free to walk
// again, the fire button put back into the hidden HUD group (so it cannot fire twice), the shot
// sound; then her death animation, her removal 0.2 s later and, 1 s after that, the player's
// body removed and the closing cutscene. Waits run on real time.
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "game/common/antagonist.h"

namespace engine { class Transform; template <class T> class TypeBuilder; }

namespace game {

class TimelineController;

class ShootVessa : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> ShootTrans;            // where the flash appears
    engine::Ref<engine::ParticleSystem> ShootParticle;    // the flash's template (kept inactive)
    engine::Ref<TimelineController> AfterShootTimeline;   // the closing cutscene

    void Shoot();

    static void Describe(engine::TypeBuilder<ShootVessa>& t);

    static constexpr double kRemoveSeconds = 0.2;
    static constexpr double kCutsceneSeconds = 1;

private:
    engine::Routine AfterShoot();
};

}  // namespace game
