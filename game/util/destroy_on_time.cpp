#include "game/util/destroy_on_time.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void DestroyOnTime::Describe(engine::TypeBuilder<DestroyOnTime>& t) { t.field("DestroyTime", &DestroyOnTime::DestroyTime); }

void DestroyOnTime::Start() {
    Invoke([this] { world().Destroy(gameObject()); }, DestroyTime);
}

}  // namespace game
