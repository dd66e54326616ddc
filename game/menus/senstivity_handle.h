#pragma once
// The gameplay scene's volume and sensitivity sliders; a moved sensitivity slider also sets the
// player's look sensitivity at once. Restarts the background music when the scene starts.
#include "engine/character/first_person_controller.h"
#include "engine/ui/slider.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class SenstivityHandle : public singleton<SenstivityHandle> {
public:
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Slider> VolumeSlider;

    void CheckSenstivity(engine::Slider* Slider);
    void CheckSound(engine::Slider* Slider);
    void audioController(engine::Slider* Slider);
    void SenstivityController(engine::Slider* Slider);

    void Start() override;
    static void Describe(engine::TypeBuilder<SenstivityHandle>& t);

private:
    engine::Ref<engine::FirstPersonController> controller;
};

}  // namespace game
