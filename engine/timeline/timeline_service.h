#pragma once
// Advances the enabled directors of a world at the animation stage of each frame.
#include <vector>

#include "engine/core/service.h"

namespace engine {

class PlayableDirector;

class TimelineService final : public Service {
public:
    explicit TimelineService(World& world);
    void OnStage(Stage stage) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class PlayableDirector;
    void Add(PlayableDirector& d);
    void Remove(PlayableDirector& d);

    std::vector<PlayableDirector*> directors_;  // null where one left during a pass
    int passes_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
