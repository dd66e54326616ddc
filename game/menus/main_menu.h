#pragma once
// The main menu: play, the settings panel's volume and sensitivity sliders, the quality
// presets, and the rate-us, privacy, more-games and exit buttons. Restarts the background music
// when the scene starts.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine { class GameObject; template <class T> class TypeBuilder; }

namespace game {

class MainMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Button> Setting;
    engine::Ref<engine::Button> ExitBtn;
    engine::Ref<engine::Slider> slider_Sound;
    engine::Ref<engine::Slider> SenstivitySlider;
    engine::Ref<engine::Button> rateus_Btn;
    engine::Ref<engine::Button> privacy_Btn;
    engine::Ref<engine::Button> moreGames_Btn;
    engine::Ref<engine::GameObject> SettingPanel;
    // The addresses opened; "StorePageAddress", "PrivacyAddress" and "MoreGamesAddress" in the
    // settings store, when present, override them. Only http and https addresses are opened.
    std::string StorePageAddress = "https://darkhouse.example/store";
    std::string PrivacyAddress = "https://darkhouse.example/privacy";
    std::string MoreGamesAddress;

    // The stored "Senstivity" (0 when missing); setting it stores it and moves the slider.
    float Senstivity() const;
    void SetSenstivity(float value);

    void Play();
    void CheckSound(engine::Slider* Slider);
    void CheckSenstivity(engine::Slider* Slider);
    void audioController(engine::Slider* Slider);
    void SenstivityController(engine::Slider* Slider);
    void SetLowQuality();
    void SetNormalQuality();
    void RateUS();
    void OpenPrivacy();
    void MoreGames();
    // Clicks, writes the settings out and asks the program to end.
    void exit();
    void PlaySoundEffect();

    void Start() override;
    static void Describe(engine::TypeBuilder<MainMenu>& t);
};

}  // namespace game
