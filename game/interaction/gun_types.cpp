/*
 * Registers the gun pick-up and the shot component under the string names given here, equal to
 * their class names.
 */
#include "game/interaction/gun_types.h"

#include "engine/core/type_registry.h"
#include "game/interaction/gun_interact.h"
#include "game/interaction/shoot_vessa.h"

namespace game {

void registerGunTypes(engine::TypeRegistry& types) {
    types.add<GunInteract>("GunInteract");
    types.add<ShootVessa>("ShootVessa");
}

}  // namespace game
