#pragma once
// Plays one cutscene: binds the director's camera outputs to the main camera's brain, then has
// the timeline manager start the director.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/timeline/playable_director.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class TimelineController : public engine::Behaviour {
public:
    engine::Ref<engine::PlayableDirector> playableDirector;

    void Play();
    // Binds every output whose stream name is exactly "Camera" to CameraManager's brain.
    void PlayerSet();

    static void Describe(engine::TypeBuilder<TimelineController>& t);
};

}  // namespace game
