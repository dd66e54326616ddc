#pragma once
// A light that blinks while someone is in the volume: entering starts the blink; leaving stops
// every blink (unless Custom, which leaves it running) and deactivates the trigger.
#include "engine/core/component.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class LightBlinkTrigger : public engine::Behaviour {
public:
    bool Custom = false;  // leave the blink running on exit
    int LightNum = 0;
    float BlinkSpeed = 0;
    float BlinkTime = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<LightBlinkTrigger>& t);
};

}  // namespace game
