/*
 * Ties cutscene mode to this component's enabled state: OnEnable and OnDisable switch the same
 * cameras, object lists, skip button and TimelineManager mode in opposite directions. The view is
 * turned to the player's heading only on the way in, and each event fires last, once its swap is
 * done.
 */
#include "game/camera/timeline_events.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/camera_manager.h"
#include "game/camera/timeline_manager.h"

namespace game {

namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->SetActive(active);
}

}  // namespace

void TimelineEvents::Describe(engine::TypeBuilder<TimelineEvents>& t) {
    using E = TimelineEvents;
    t.field("SkipAble", &E::SkipAble)
        .field("Cameras", &E::Cameras)
        .field("OnTimelineStart", &E::OnTimelineStart)
        .field("OnTimelineEnd", &E::OnTimelineEnd)
        .field("objectsToDisable", &E::objectsToDisable)
        .field("objectstoEnable", &E::objectstoEnable)
        .op("StatusObjectsDisable", &E::StatusObjectsDisable)
        .op("StatusObjectsEnable", &E::StatusObjectsEnable);
}

// Status is the active state to set, not whether to disable: false switches the objects off, true
// brings them back.
void TimelineEvents::StatusObjectsDisable(bool Status) { SetAll(objectsToDisable, Status); }

void TimelineEvents::StatusObjectsEnable(bool Status) { SetAll(objectstoEnable, Status); }

void TimelineEvents::OnEnable() {
    if (Cameras) Cameras->SetActive(true);
    StatusObjectsDisable(false);
    // An object in both lists follows the later call, so it ends active here and inactive after
    // OnDisable.
    StatusObjectsEnable(true);
    if (CameraManager* cameras = CameraManager::Instance(world())) cameras->CameraResetBack();
    if (TimelineManager* manager = TimelineManager::Instance(world())) {
        manager->SkipButtonHandler(SkipAble);
        manager->isTimeLine(true, false);
    }
    OnTimelineStart.Invoke();
}

void TimelineEvents::OnDisable() {
    if (Cameras) Cameras->SetActive(false);
    StatusObjectsDisable(true);
    StatusObjectsEnable(false);
    if (TimelineManager* manager = TimelineManager::Instance(world())) {
        manager->SkipButtonHandler(false);
        manager->isTimeLine(false, false);
    }
    OnTimelineEnd.Invoke();
}

}  // namespace game
