#pragma once
// A relay for scene wiring: starts the fader's reveal after a wait.
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class InstanceManager : public singleton<InstanceManager> {
public:
    // The fader's DoFading(FadeOut, 1, Time): an opaque cover for Time seconds, then one
    // second of fading.
    void fading(float Time);
    // Accepts the flag and does nothing.
    void ActiveCuttingSlider(bool State);

    static void Describe(engine::TypeBuilder<InstanceManager>& t);
};

}  // namespace game
