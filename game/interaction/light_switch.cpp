/*
 * Switches one room light and keeps the switch's look, glow and availability in line with it.
 * SetItemBtn hides the action button, flips the light through OnLight or Offlight according to
 * isActive, then handles the washroom triggers and the optional event. Start must have taken the
 * material before the emission calls have any effect.
 */
#include "game/interaction/light_switch.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/sound_light/light_manager.h"

namespace game {

namespace {
constexpr const char* kEmission = "_EMISSION";
}

void LightSwitch::Describe(engine::TypeBuilder<LightSwitch>& t) {
    using L = LightSwitch;
    t.base<interactables>()
        .field("OnButton", &L::OnButton)
        .field("OffButton", &L::OffButton)
        .state("isActive", &L::isActive)
        .field("LightNum", &L::LightNum)
        .field("targetRenderer", &L::targetRenderer)
        .field("IsWashroomTrigger", &L::IsWashroomTrigger)
        .field("WashroomTrigger", &L::WashroomTrigger)
        .state("CanTriggerActive", &L::CanTriggerActive)
        .field("BlinkTrigger", &L::BlinkTrigger)
        .field("CanEventCall", &L::CanEventCall)
        .op("OnLight", &L::OnLight)
        .op("Offlight", &L::Offlight)
        .op("TurnOnEmission", &L::TurnOnEmission)
        .op("TurnOffEmission", &L::TurnOffEmission);
}

void LightSwitch::Start() {
    // The material is kept because both emission calls work on it; without a renderer it stays
    // null and they do nothing.
    if (targetRenderer) targetMaterial = targetRenderer->material();
    TurnOnEmission();
}

void LightSwitch::SetItemBtn(Pick* pick) {
    playAudio(SoundIds::LightSwitch);
    interactables::SetItemBtn(pick);
    if (isActive)
        Offlight();
    else
        OnLight();
    if (IsWashroomTrigger) {
        // The first press of a washroom switch arms its trigger and returns, so CompleteEvent does
        // not fire on that press even with CanEventCall set. Later presses go on to BlinkTrigger
        // and the event.
        if (CanTriggerActive) {
            if (WashroomTrigger) WashroomTrigger->SetActive(true);
            CanTriggerActive = false;
            return;
        }
        if (BlinkTrigger) BlinkTrigger->SetActive(true);
    }
    if (CanEventCall) CompleteEvent.Invoke();
}

void LightSwitch::OnLight() {
    if (OnButton) OnButton->SetActive(true);
    if (OffButton) OffButton->SetActive(false);
    LightManager* lights = LightManager::Instance(world());
    // A number outside the list or an empty slot skips only the lamp itself; the ambient call and
    // the switch's own state still follow.
    if (LightNum >= 0 && LightNum < int(lights->Lights.size()) && lights->Lights[size_t(LightNum)])
        lights->Lights[size_t(LightNum)]->SetActive(true);
    lights->Setlight(true);
    isActive = true;
    TurnOffEmission();
    // Taken out of the offer here, so the player is not offered a press that would turn the light
    // off again.
    canInteract = false;
}

void LightSwitch::Offlight() {
    if (OnButton) OnButton->SetActive(false);
    if (OffButton) OffButton->SetActive(true);
    LightManager* lights = LightManager::Instance(world());
    if (LightNum >= 0 && LightNum < int(lights->Lights.size()) && lights->Lights[size_t(LightNum)])
        lights->Lights[size_t(LightNum)]->SetActive(false);
    // Unlike the single lamp above, this reaches the whole list, so turning one switch off darkens
    // the other rooms too.
    lights->HandleLights(false);
    // The glow and canInteract are left as they are; a caller that wants the switch usable again
    // must set them itself.
    isActive = false;
}

void LightSwitch::TurnOnEmission() {
    if (targetMaterial) targetMaterial->EnableKeyword(kEmission);
}

void LightSwitch::TurnOffEmission() {
    if (targetMaterial) targetMaterial->DisableKeyword(kEmission);
}

}  // namespace game
