#include "game/interaction/key_interact.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/pick.h"

namespace game {

namespace {
constexpr const char* kEmission = "_EMISSION";
}

void KeyInteract::Describe(engine::TypeBuilder<KeyInteract>& t) {
    t.base<interactables>()
        .field("KeypickTimeline", &KeyInteract::KeypickTimeline)
        .field("targetRenderer", &KeyInteract::targetRenderer)
        .op("TurnOnEmission", &KeyInteract::TurnOnEmission)
        .op("TurnOffEmission", &KeyInteract::TurnOffEmission);
}

void KeyInteract::Start() {
    // Its own instance, so the glow of this key alone goes on and off.
    if (targetRenderer) targetMaterial = targetRenderer->material();
    TurnOnEmission();
}

void KeyInteract::TurnOnEmission() {
    if (targetMaterial) targetMaterial->EnableKeyword(kEmission);
}

void KeyInteract::TurnOffEmission() {
    if (targetMaterial) targetMaterial->DisableKeyword(kEmission);
}

// The press leaves canInteract as it is: the cutscene takes the key out of the scene.
void KeyInteract::SetItemBtn(Pick* pick) {
    if (!pick) return;
    if (!pick->Chimtapicked) {
        if (UIManager* ui = UIManager::Existing(world())) ui->SetInfo(kTooHotLine);
        return;
    }
    if (KeypickTimeline) KeypickTimeline->Play();
    TurnOffEmission();
    pick->KeyPicked = true;
    interactables::SetItemBtn(pick);
}

}  // namespace game
