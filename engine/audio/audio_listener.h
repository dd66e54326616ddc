#pragma once
// Marks where sounds are heard from (the main camera, usually). Channels are not placed in
// space yet, so the listener carries no settings; the master volume lives on the Audio service.
#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    // The first enabled listener on an active object, or null.
    static AudioListener* Find(World& world);
};

}  // namespace engine
