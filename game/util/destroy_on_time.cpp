#include "game/util/destroy_on_time.h"

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void DestroyOnTime::Describe(engine::TypeBuilder<DestroyOnTime>& t) {
    t.field("DestroyTime", &DestroyOnTime::DestroyTime);
}

void DestroyOnTime::Start() {
    // The request belongs to the object, not to this component's routines: a game-time timer
    // linked to the object, so deactivating it or removing this component does not cancel it.
    engine::World& w = world();
    engine::Ref<engine::GameObject> target(&gameObject());
    w.get<engine::Tweens>().To([](float) {}, 0.0f, 1.0f, DestroyTime).SetLink(gameObject()).OnComplete([&w, target] {
        if (target) w.Destroy(*target);
    });
}

}  // namespace game
