#pragma once
// A room's light switch: a press turns its light (LightManager's Lights[LightNum]) on, which
// takes the switch out of the offer and stops its glow; only a scare trigger puts it back to
// off and usable. A washroom switch arms WashroomTrigger at its first press and BlinkTrigger at
// every later one.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/interaction/interactables.h"

namespace game {

class LightSwitch : public interactables {
public:
    engine::Ref<engine::GameObject> OnButton;
    engine::Ref<engine::GameObject> OffButton;
    int LightNum = 0;
    engine::Ref<engine::Renderer> targetRenderer;
    bool IsWashroomTrigger = false;
    engine::Ref<engine::GameObject> WashroomTrigger;
    engine::Ref<engine::GameObject> BlinkTrigger;
    bool CanEventCall = false;

    void SetItemBtn(Pick* pick) override;
    void OnLight();
    // This switch's look back to off, and every listed light off with the dark ambient.
    void Offlight();
    void TurnOnEmission();
    void TurnOffEmission();

    bool lightOn() const { return isActive; }
    const std::shared_ptr<engine::Material>& material() const { return targetMaterial; }

    void Start() override;
    static void Describe(engine::TypeBuilder<LightSwitch>& t);

private:
    bool isActive = false;
    std::shared_ptr<engine::Material> targetMaterial;
    bool CanTriggerActive = true;
};

}  // namespace game
