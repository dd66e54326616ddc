#pragma once
// The antagonist's speech lines as the props that start them see them (the story layer's speech
// manager implements it), so a prop can start a line without depending on the story layer.
#include "engine/core/component.h"

namespace game {

class SpeechLines : public engine::Behaviour {
public:
    // Shows the line at the current count.
    virtual void ActiveDialogues() = 0;
};

}  // namespace game
