/*
 * Connects two sliders in the gameplay scene to the shared volume and sensitivity settings, and
 * passes sensitivity on to the player's controller. Moving a slider runs the callback registered
 * through settings_sliders, which leads back to audioController or SenstivityController. The
 * controller reference comes from the game manager and is cached here once found.
 */
#include "game/menus/senstivity_handle.h"

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/frame/game_manager.h"
#include "game/menus/settings_sliders.h"

namespace game {

void SenstivityHandle::Describe(engine::TypeBuilder<SenstivityHandle>& t) {
    using S = SenstivityHandle;
    t.field("sensitivitySlider", &S::sensitivitySlider)
        .field("VolumeSlider", &S::VolumeSlider)
        .op("CheckSenstivity", &S::CheckSenstivity)
        .op("CheckSound", &S::CheckSound)
        .op("audioController", &S::audioController)
        .op("SenstivityController", &S::SenstivityController);
}

// The controller may still be unset after this, either because no game manager exists yet or
// because it has no controller. SenstivityController therefore looks again.
void SenstivityHandle::Start() {
    CheckSenstivity(sensitivitySlider.get());
    CheckSound(VolumeSlider.get());
    if (GameManager* gm = GameManager::Existing(world())) controller = gm->_playerConroller;
}

// The callback keeps a Ref to the slider and tests it when it fires, so a slider destroyed in the
// meantime is ignored. CheckSound follows the same pattern for the volume.
void SenstivityHandle::CheckSenstivity(engine::Slider* Slider) {
    settings_sliders::CheckSenstivity(
        world(), Slider, engine::Guarded(this, [s = engine::Ref<engine::Slider>(Slider)](SenstivityHandle& h, float) {
            if (s) h.SenstivityController(s.get());
        }));
}

void SenstivityHandle::CheckSound(engine::Slider* Slider) {
    settings_sliders::CheckSound(world(), Slider,
                                 engine::Guarded(this, [s = engine::Ref<engine::Slider>(Slider)](SenstivityHandle& h, float) {
                                     if (s) h.audioController(s.get());
                                 }));
}

void SenstivityHandle::audioController(engine::Slider* Slider) { settings_sliders::AudioController(world(), Slider); }

// The controller takes the value of this component's own slider, not of the one moved. When the
// game manager had not yet taken the player's controller at this component's start, it is
// taken now.
void SenstivityHandle::SenstivityController(engine::Slider* Slider) {
    settings_sliders::SenstivityController(world(), Slider);
    if (!controller)
        if (GameManager* gm = GameManager::Existing(world())) controller = gm->_playerConroller;
    // Without a controller or an own slider the look sensitivity is left alone; the shared
    // settings call above has already run.
    if (controller && sensitivitySlider) controller->SetLookSensitivity(sensitivitySlider->value());
}

}  // namespace game
