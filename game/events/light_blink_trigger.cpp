/*
 * Starts a blink through the light manager when a collider enters and uses the trigger up when one
 * leaves. Neither step checks whose collider it is.
 */
#include "game/events/light_blink_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/sound_light/light_manager.h"

namespace game {

void LightBlinkTrigger::Describe(engine::TypeBuilder<LightBlinkTrigger>& t) {
    using L = LightBlinkTrigger;
    t.field("Custom", &L::Custom)
        .field("LightNum", &L::LightNum)
        .field("BlinkSpeed", &L::BlinkSpeed)
        .field("BlinkTime", &L::BlinkTime);
}

void LightBlinkTrigger::OnTriggerEnter(engine::Collider&) {
    LightManager::Instance(world())->LightBlinking(LightNum, BlinkSpeed, BlinkTime);
}

void LightBlinkTrigger::OnTriggerExit(engine::Collider&) {
    // BlinkOff belongs to the shared manager, so this also ends blinks that other triggers
    // started.
    if (!Custom) LightManager::Instance(world())->BlinkOff = false;
    gameObject().SetActive(false);
}

}  // namespace game
