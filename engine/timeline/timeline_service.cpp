/*
 * Keeps the list of directors and advances the playing ones in each Animate stage. Every listed
 * director stores its own index, so removal just nulls its entry, and the gaps are closed after
 * the outermost pass.
 */
#include "engine/timeline/timeline_service.h"

#include "engine/core/world.h"
#include "engine/timeline/playable_director.h"

namespace engine {

TimelineService::TimelineService(World& world) : Service(world) { world.Hook(Stage::Animate, *this); }

void TimelineService::Add(PlayableDirector& d) {
    // A slot of 0 or more means already listed, so adding twice is harmless.
    if (d.serviceSlot_ >= 0) return;
    d.serviceSlot_ = int(directors_.size());
    directors_.push_back(&d);
}

void TimelineService::Remove(PlayableDirector& d) {
    if (d.serviceSlot_ < 0) return;
    directors_[size_t(d.serviceSlot_)] = nullptr;
    d.serviceSlot_ = -1;
    dirty_ = true;
}

void TimelineService::OnSceneUnloading(Scene& scene) {
    for (PlayableDirector* d : directors_)
        if (d && d->gameObject().scene() == &scene) d->unloading_ = &scene;
}

void TimelineService::OnStage(Stage stage) {
    if (stage != Stage::Animate || directors_.empty()) return;
    const Time& t = world().time();
    // Directors call out to game code, which may start, stop or destroy directors: those that
    // leave are nulled, and those that join wait for the next frame.
    ++passes_;
    const size_t n = directors_.size();
    // Goes by index because Advance may lead to Add, whose push_back can reallocate the vector and
    // would invalidate iterators.
    for (size_t i = 0; i < n; ++i) {
        PlayableDirector* d = directors_[i];
        if (!d || d->state_ != PlayState::Playing || d->updateMode == DirectorUpdateMode::Manual) continue;
        const double dt = d->updateMode == DirectorUpdateMode::UnscaledGameTime ? t.unscaledDeltaTime() : t.deltaTime();
        d->Advance(dt * d->speed_);
    }
    --passes_;
    // A nested pass must not compact, as that would shift entries under the outer loop's index.
    if (passes_ > 0 || !dirty_) return;
    size_t out = 0;
    for (PlayableDirector* d : directors_) {
        if (!d) continue;
        d->serviceSlot_ = int(out);
        // Safe in place because out never overtakes the read position: [A, null, C] becomes [A,
        // C], and C's slot goes from 2 to 1.
        directors_[out++] = d;
    }
    directors_.resize(out);
    dirty_ = false;
}

}  // namespace engine
