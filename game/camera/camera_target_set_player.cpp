/*
 * Describes two flags to the type registry and, on each enable, starts a routine that fills
 * camera_ once a game manager exists; the routine reads neither flag.
 */
#include "game/camera/camera_target_set_player.h"

#include "engine/core/type_registry.h"
#include "game/frame/game_manager.h"

namespace game {

void CameraTargetSetPlayer::Describe(engine::TypeBuilder<CameraTargetSetPlayer>& t) {
    t.field("SetFollow", &CameraTargetSetPlayer::SetFollow).field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
}

void CameraTargetSetPlayer::OnEnable() { StartRoutine(SetTarget()); }

engine::Routine CameraTargetSetPlayer::SetTarget() {
    while (!GameManager::Existing(world())) co_await engine::Wait::NextFrame();
    camera_ = GetComponent<engine::VirtualCamera>();
}

}  // namespace game
