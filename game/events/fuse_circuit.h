#pragma once
// The fuse box: the way out of a chase. A detection trips it (Revert); switching it back on
// while she hunts restores the lights, sends her away, opens her room and arms the next
// trigger. Switched on with no chase running it only brings the lights back.
#include "engine/core/game_object.h"
#include "game/interaction/interactables.h"

namespace game {

class FuseCircuit : public interactables {
public:
    engine::Ref<engine::GameObject> BreakerObject;
    bool Detected = false;
    engine::Ref<engine::GameObject> ActiveNextTrigger;
    bool CanActivePictureObj = false;
    engine::Ref<engine::GameObject> PicturObjectTrigger;

    void AddItemDataIntoActionBtn(Pick* pick) override;
    void SetItemBtn(Pick* pick) override;
    // Trips the fuse: the off sound, back on offer, the lever turned back down.
    void Revert();

    static void Describe(engine::TypeBuilder<FuseCircuit>& t);

    // The lever's pose when switched on, and how long it takes to get there.
    static constexpr float kOnAngle = -120;
    static constexpr float kChaseSeconds = 0.5f;
    static constexpr float kQuietSeconds = 1;

private:
    void EndChase(Pick* pick);
    void LightsBack();
};

}  // namespace game
