/*
 * Picks the listener in use: the first enabled one that the world lists.
 */
#include "engine/audio/audio_listener.h"

#include "engine/core/world.h"

namespace engine {

AudioListener* AudioListener::Find(World& world) {
    for (AudioListener* l : world.FindObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace engine
