/*
 * Awake removes the whole object, its other components included.
 */
#include "game/util/destroy_camera.h"

#include "engine/core/world.h"

namespace game {

void DestroyCamera::Awake() { world().Destroy(gameObject()); }

}  // namespace game
