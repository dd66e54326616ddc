#pragma once
// Where the antagonist sees the player: the lights die, the fuse box trips, terror music starts
// and she gives chase. The first or the second encounter's key in the settings store records
// which chase is running, for the respawn after a death.
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class CupboardInteract;
class FuseCircuit;

class PlayerDetectTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> OtherWashroomDoor;
    engine::Ref<engine::GameObject> FurnitureDownTrigger;
    engine::Ref<FuseCircuit> Fuse;
    bool IsFirstTimeDetect = false;
    bool IsSecondTimeDetect = false;
    engine::Ref<CupboardInteract> Cubord;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<PlayerDetectTrigger>& t);

private:
    void PlayAudio();
    engine::Routine ObjectOff();
};

}  // namespace game
