/*
 * Connects the menu's buttons and sliders to their actions when the scene starts. Button clicks
 * run methods of this class, which hand scene loads to the loading script, quality presets to the
 * audio manager, and page opening and slider work to settings_sliders. Volume and sensitivity live
 * in the settings store, so the gameplay scene reads the same values.
 */
#include "game/menus/main_menu.h"

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/common/settings_keys.h"
#include "game/frame/loading_script.h"
#include "game/menus/settings_sliders.h"
#include "game/sound_light/audio_manager.h"

namespace game {

// Senstivity is registered as a property rather than a field: reads come from the settings store,
// and writes go through SetSenstivity, which also moves the slider.
void MainMenu::Describe(engine::TypeBuilder<MainMenu>& t) {
    using M = MainMenu;
    t.field("PlayBtn", &M::PlayBtn)
        .field("Setting", &M::Setting)
        .field("ExitBtn", &M::ExitBtn)
        .field("slider_Sound", &M::slider_Sound)
        .field("SenstivitySlider", &M::SenstivitySlider)
        .field("rateus_Btn", &M::rateus_Btn)
        .field("privacy_Btn", &M::privacy_Btn)
        .field("moreGames_Btn", &M::moreGames_Btn)
        .field("SettingPanel", &M::SettingPanel)
        .field("StorePageAddress", &M::StorePageAddress)
        .field("PrivacyAddress", &M::PrivacyAddress)
        .field("MoreGamesAddress", &M::MoreGamesAddress)
        .property("Senstivity", &M::Senstivity, &M::SetSenstivity)
        .op("Play", &M::Play)
        .op("CheckSound", &M::CheckSound)
        .op("CheckSenstivity", &M::CheckSenstivity)
        .op("audioController", &M::audioController)
        .op("SenstivityController", &M::SenstivityController)
        .op("SetLowQuality", &M::SetLowQuality)
        .op("SetNormalQuality", &M::SetNormalQuality)
        .op("RateUS", &M::RateUS)
        .op("OpenPrivacy", &M::OpenPrivacy)
        .op("MoreGames", &M::MoreGames)
        .op("exit", &M::exit)
        .op("PlaySoundEffect", &M::PlaySoundEffect);
}

namespace {

// Replaces the click handlers code registered earlier on the button; wired ones stay.
void Bind(engine::Button* button, MainMenu* menu, void (MainMenu::*op)()) {
    // Removing the old listeners first means that running Start again does not make one click fire
    // twice.
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(engine::Guarded(menu, [op](MainMenu& m) { (m.*op)(); }));
}

}  // namespace

// The time scale is set back to 1 because a failed activity sets it to 0. Unset buttons are
// skipped by Bind.
void MainMenu::Start() {
    Bind(PlayBtn.get(), this, &MainMenu::Play);
    world().time().SetTimeScale(1);
    CheckSound(slider_Sound.get());
    CheckSenstivity(SenstivitySlider.get());
    Bind(rateus_Btn.get(), this, &MainMenu::RateUS);
    Bind(privacy_Btn.get(), this, &MainMenu::OpenPrivacy);
    Bind(moreGames_Btn.get(), this, &MainMenu::MoreGames);
    Bind(ExitBtn.get(), this, &MainMenu::exit);
    // The stored volume is applied to the music source directly, so it does not depend on a slider
    // being bound. With nothing stored the volume becomes 0.
    if (AudioManager* a = AudioManager::Existing(world()); a && a->bgSource)
        a->bgSource->volume = world().settings().GetFloat(SettingsKeys::Volume, 0);
}

float MainMenu::Senstivity() const { return world().settings().GetFloat(SettingsKeys::Senstivity, 0); }

// The value is stored first, and so is kept even when the menu has no sensitivity slider.
void MainMenu::SetSenstivity(float value) {
    world().settings().SetFloat(SettingsKeys::Senstivity, value);
    if (SenstivitySlider) SenstivitySlider->SetValue(value);
}

// Loads the scene named "Controller"; if there is no loading script, the failure is logged and the
// click still sounds.
void MainMenu::Play() {
    if (LoadingScript* l = LoadingScript::Instance(world())) l->LoadScene("Controller");
    else world().log().Error("MainMenu: no LoadingScript in the scene to load \"Controller\"");
    PlaySoundEffect();
}

// Passes settings_sliders a callback that leads back to audioController. The callback ignores the
// float it receives and hands on the slider itself. It holds a Ref instead of the raw pointer and
// tests it at each call, so a slider that no longer exists is skipped.
void MainMenu::CheckSound(engine::Slider* Slider) {
    settings_sliders::CheckSound(world(), Slider,
                                 engine::Guarded(this, [s = engine::Ref<engine::Slider>(Slider)](MainMenu& m, float) {
                                     if (s) m.audioController(s.get());
                                 }));
}

// Built like CheckSound, with the callback leading to SenstivityController.
void MainMenu::CheckSenstivity(engine::Slider* Slider) {
    settings_sliders::CheckSenstivity(
        world(), Slider, engine::Guarded(this, [s = engine::Ref<engine::Slider>(Slider)](MainMenu& m, float) {
            if (s) m.SenstivityController(s.get());
        }));
}

void MainMenu::audioController(engine::Slider* Slider) { settings_sliders::AudioController(world(), Slider); }

// The menu has no player: the gameplay scene's game manager applies the stored value.
void MainMenu::SenstivityController(engine::Slider* Slider) { settings_sliders::SenstivityController(world(), Slider); }

// The presets belong to the audio manager; without one, the quality buttons do nothing.
void MainMenu::SetLowQuality() {
    if (AudioManager* a = AudioManager::Existing(world())) a->LowQuality();
}

void MainMenu::SetNormalQuality() {
    if (AudioManager* a = AudioManager::Existing(world())) a->NormalQuality();
}

// The settings key goes along with this component's own address, which serves when the store has
// no override. The other two page buttons work the same way with their own key and field.
void MainMenu::RateUS() {
    settings_sliders::OpenAddress(world(), SettingsKeys::StorePageAddress, StorePageAddress);
    PlaySoundEffect();
}

void MainMenu::OpenPrivacy() {
    settings_sliders::OpenAddress(world(), SettingsKeys::PrivacyAddress, PrivacyAddress);
    PlaySoundEffect();
}

void MainMenu::MoreGames() {
    settings_sliders::OpenAddress(world(), SettingsKeys::MoreGamesAddress, MoreGamesAddress);
    PlaySoundEffect();
}

// Saving comes before Quit, so that settings changed in the menu are written out before the
// program is asked to end. The log is passed to Save for its messages.
void MainMenu::exit() {
    PlaySoundEffect();
    world().settings().Save(&world().log());
    world().application().Quit();
}

void MainMenu::PlaySoundEffect() { settings_sliders::PlayClick(world()); }

}  // namespace game
