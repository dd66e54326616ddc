#pragma once
// A slider of a settings panel bound to one key of the settings store: on start it shows the
// stored value (or `defaultValue` when the key is missing) without notifying, and every change
// the player makes is stored at once: a float, or an int when the slider takes whole numbers
// (toggles such as "HeadBob" are whole-number sliders from 0 to 1). Used for the comfort
// settings (game/common/settings_keys.h).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class SettingSlider final : public engine::Behaviour {
public:
    std::string key;
    float defaultValue = 0;
    engine::Ref<engine::Slider> slider;  // unset: the slider on the same object

    void Start() override;
    static void Describe(engine::TypeBuilder<SettingSlider>& t);

private:
    engine::Slider* Target();
    void Store(float value);
};

}  // namespace game
