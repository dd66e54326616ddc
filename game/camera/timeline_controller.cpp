/*
 * Starts a cutscene in two steps: PlayerSet points the director's camera outputs at the brain
 * CameraManager holds, then TimelineManager activates the director's object and plays it. A
 * missing director or timeline manager ends in a logged warning, while a missing brain only skips
 * the binding.
 */
#include "game/camera/timeline_controller.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/camera_manager.h"
#include "game/camera/timeline_manager.h"

namespace game {

void TimelineController::Describe(engine::TypeBuilder<TimelineController>& t) {
    t.field("playableDirector", &TimelineController::playableDirector)
        .op("Play", &TimelineController::Play)
        .op("PlayerSet", &TimelineController::PlayerSet);
}

void TimelineController::Play() {
    // Binding comes first so the outputs already point at the brain when the director starts.
    // PlayerSet tests for a missing director itself, so it can run ahead of the check below.
    PlayerSet();
    if (!playableDirector) {
        world().log().Warning("TimelineController on \"" + gameObject().path() + "\": no playableDirector to play");
        return;
    }
    TimelineManager* manager = TimelineManager::Instance(world());
    if (!manager) {
        world().log().Warning("TimelineController on \"" + gameObject().path() + "\": no TimelineManager to play the cutscene");
        return;
    }
    manager->PlayFromTimelines(playableDirector.get());
}

void TimelineController::PlayerSet() {
    if (!playableDirector) return;
    CameraManager* cameras = CameraManager::Instance(world());
    engine::CameraBrain* brain = cameras ? cameras->CameraBrain.get() : nullptr;
    // Without a brain the authored bindings stay as they are.
    if (!brain) return;
    for (const engine::PlayableOutput& output : playableDirector->outputs())
        if (output.streamName == "Camera") playableDirector->SetGenericBinding(output.index, brain);
}

}  // namespace game
