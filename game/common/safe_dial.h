#pragma once
// The safe's dial as the HUD's rotate buttons see it: the locker panel binds its two buttons to
// the first live, active dial in the loaded scenes.
#include "engine/core/component.h"

namespace game {

class SafeDial : public engine::Behaviour {
public:
    virtual void RotateLeft() = 0;
    virtual void RotateRight() = 0;
};

}  // namespace game
