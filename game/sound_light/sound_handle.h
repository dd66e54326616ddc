#pragma once
// A component without behaviour, kept for the scenes that carry it.
#include "engine/core/component.h"

namespace game {

class SoundHandle : public engine::Behaviour {};

}  // namespace game
