#pragma once
// The first encounter's arrival: any collider entering brings the antagonist into the house,
// blocks her room, sets light 6 blinking and arms the detection trigger; it fires once until
// re-armed.
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace engine { class Collider; class Transform; template <class T> class TypeBuilder; }

namespace game {

class CupboardInteract;

class VessaActive : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> VessaPos;
    engine::Ref<engine::GameObject> PlayerDetectTrigger;
    engine::Ref<engine::GameObject> HolySign;
    engine::Ref<engine::Text> Text;
    engine::Ref<CupboardInteract> cuboard;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<VessaActive>& t);

    // The light that blinks on her arrival, how fast and for how long.
    static constexpr int kBlinkLight = 6;
    static constexpr float kBlinkInterval = 0.1f;
    static constexpr float kBlinkSeconds = 50;

private:
    engine::Ref<engine::GameObject> VessaAi;
};

}  // namespace game
