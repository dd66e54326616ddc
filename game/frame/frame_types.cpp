/*
 * Registers the frame's components and the FadingMode enumeration by name. The numbers 0 and 1
 * must match the enum, whose values the fader uses directly as end alphas.
 */
#include "game/frame/frame_types.h"

#include "engine/core/type_registry.h"
#include "game/frame/fading.h"
#include "game/frame/game_manager.h"
#include "game/frame/instance_manager.h"
#include "game/frame/loading_script.h"
#include "game/frame/splash.h"

namespace game {

void registerFrameTypes(engine::TypeRegistry& types) {
    types.add<Splash>("Splash");
    types.add<LoadingScript>("LoadingScript");
    types.add<GameManager>("GameManager");
    // Screen fader.
    types.enumeration<FadingMode>("FadingMode", {{"FadeOut", 0}, {"FadeIn", 1}});
    types.add<Fading>("Fading");
    types.add<InstanceManager>("InstanceManager");
}

}  // namespace game
