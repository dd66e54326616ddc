/*
 * Ties a slider to a settings key. Start loads the value and then subscribes; from then on each
 * change goes through Store, which looks the slider up again and picks the matching number type.
 */
#include "game/hud/setting_slider.h"

#include <cmath>

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

// An explicitly wired slider wins over one on the same object; the result is null when there is
// neither.
engine::Slider* SettingSlider::Target() { return slider ? slider.get() : gameObject().GetComponent<engine::Slider>(); }

void SettingSlider::Start() {
    engine::Slider* s = Target();
    if (!s || key.empty()) {
        world().log().Warning(gameObject().path() + ": SettingSlider needs a key and a slider");
        return;
    }
    auto& store = world().settings();
    // Reads with the type that Store writes. For whole numbers the default is rounded, so 0.6
    // becomes 1.
    const float shown = !store.HasKey(key) ? defaultValue
                        : s->wholeNumbers() ? float(store.GetInt(key, int(std::lround(defaultValue))))
                                            : store.GetFloat(key, defaultValue);
    // Set silently and before subscribing, so showing a default does not write it to the store.
    s->SetValueWithoutNotify(shown);
    s->onValueChanged.AddListener(engine::Guarded(this, [](SettingSlider& me, float v) { me.Store(v); }));
}

void SettingSlider::Store(float value) {
    engine::Slider* s = Target();
    if (!s) return;
    if (s->wholeNumbers()) world().settings().SetInt(key, int(std::lround(value)));
    else world().settings().SetFloat(key, value);
}

void SettingSlider::Describe(engine::TypeBuilder<SettingSlider>& t) {
    t.field("key", &SettingSlider::key).field("defaultValue", &SettingSlider::defaultValue).field("slider", &SettingSlider::slider);
}

}  // namespace game
