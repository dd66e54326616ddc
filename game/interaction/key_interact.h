#pragma once
// The key: too hot to take by hand, so a press without the kitchen tongs only says so; with the
// tongs the press plays the key cutscene, stops the key's glow and records the story flag.
#include <memory>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/camera/timeline_controller.h"
#include "game/interaction/interactables.h"

namespace game {

class KeyInteract : public interactables {
public:
    // Fields after the base's, in class order.
    engine::Ref<TimelineController> KeypickTimeline;
    engine::Ref<engine::Renderer> targetRenderer;

    void SetItemBtn(Pick* pick) override;
    void TurnOnEmission();
    void TurnOffEmission();

    // The renderer's own material instance, taken on start (null before, or without a renderer).
    const std::shared_ptr<engine::Material>& material() const { return targetMaterial; }

    void Start() override;
    static void Describe(engine::TypeBuilder<KeyInteract>& t);

    static constexpr const char* kTooHotLine = "Too Hot To Handle With Your Hands";

private:
    std::shared_ptr<engine::Material> targetMaterial;
};

}  // namespace game
