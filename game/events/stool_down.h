#pragma once
// The falling stool: any collider entering makes the stool hop down to its landing place with
// its fall sound and a shake; once it lands the fuse box arms the falling picture, and the
// trigger switches itself off.
#include "engine/core/game_object.h"

namespace engine { class Collider; class Transform; template <class T> class TypeBuilder; }

namespace game {

class FuseCircuit;

class StoolDown : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<StoolDown>& t);

    // The hop: height, count and seconds; the shake: seconds, strength, vibrato, randomness.
    static constexpr float kJumpPower = 1;
    static constexpr int kJumps = 1;
    static constexpr float kJumpSeconds = 1;
    static constexpr float kShakeSeconds = 1;
    static constexpr float kShakeStrength = 1;
    static constexpr int kShakeVibrato = 1;
    static constexpr float kShakeRandomness = 90;

private:
    engine::Ref<engine::GameObject> Stool;
    engine::Ref<engine::Transform> Nextpos;
    engine::Ref<FuseCircuit> Fuse;
};

}  // namespace game
