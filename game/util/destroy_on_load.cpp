/*
 * Start launches a routine that waits, then destroys the whole object; DestroyTime is read as the
 * wait begins, so later changes do not move the moment.
 */
#include "game/util/destroy_on_load.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void DestroyOnLoad::Describe(engine::TypeBuilder<DestroyOnLoad>& t) {
    t.field("DestroyTime", &DestroyOnLoad::DestroyTime);
}

void DestroyOnLoad::Start() { StartRoutine(DestroyLater()); }

engine::Routine DestroyOnLoad::DestroyLater() {
    co_await engine::Wait::Realtime(DestroyTime);
    world().Destroy(gameObject());
}

}  // namespace game
