/*
 * Publishes the start and end hooks as operations that can be called by name; neither keeps any
 * state.
 */
#include "game/util/fov_func_handle.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void FOV_Func_Handle::Describe(engine::TypeBuilder<FOV_Func_Handle>& t) {
    t.op("FOV_Func", &FOV_Func_Handle::FOV_Func).op("FOV_End", &FOV_Func_Handle::FOV_End);
}

void FOV_Func_Handle::FOV_Func() { world().log().Info("Start"); }

}  // namespace game
