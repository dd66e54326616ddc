#include "game/interaction/pick.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/camera/camera_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/interactables.h"
#include "game/interaction/pickables.h"

namespace game {

void Pick::Describe(engine::TypeBuilder<Pick>& t) {
    using P = Pick;
    t.field("mainCamera", &P::mainCamera)
        .field("CanInteract", &P::CanInteract)
        .field("detectDistance", &P::detectDistance)
        .field("detectRadius", &P::detectRadius)
        .field("detectLayer", &P::detectLayer)
        .field("obstacleLayer", &P::obstacleLayer)
        .field("IsPicked", &P::IsPicked)
        .field("LighterPick", &P::LighterPick)
        .field("KeyPicked", &P::KeyPicked)
        .field("Chimtapicked", &P::Chimtapicked)
        .field("ScrewDriverPicked", &P::ScrewDriverPicked)
        .field("CrowbarPicked", &P::CrowbarPicked)
        .field("NameTxt", &P::NameTxt)
        .field("crosshair", &P::crosshair)
        .field("ActionBtn", &P::ActionBtn)
        .field("TempPickable", &P::TempPickable)
        .state("crosshairImage", &P::crosshairImage)
        .field("DefaultCrosshair", &P::DefaultCrosshair)
        .field("DetectedCrossImage", &P::DetectedCrossImage)
        .field("isReadingValueFromCollider", &P::isReadingValueFromCollider)
        .field("pickedItems", &P::pickedItems)
        .op("PickedObj", &P::PickedObj)
        .op("DropObject", &P::DropObject);
}

void Pick::Start() { InitializeComponents(); }

void Pick::InitializeComponents() {
    // The HUD is looked up, not created: a scene without one simply has no button to bind.
    if (UIManager* ui = UIManager::Existing(world())) ActionBtn = ui->actionButton;
    crosshairImage = crosshair ? crosshair->GetComponent<engine::Image>() : nullptr;
    if (crosshairImage) DefaultCrosshair = crosshairImage->sprite;
}

void Pick::Update() {
    // The item of the latest hop was destroyed in flight: its completion never comes, so the
    // pick-up ends here; otherwise no pickable would ever be offered again.
    if (hopFlying_ && !hop_.IsActive()) {
        hopFlying_ = false;
        IsPicked = false;
    }
    if (!CanInteract) return;
    CheckPickable();
}

void Pick::CheckPickable() {
    if (isReadingValueFromCollider) {
        ClearUI();
        return;
    }
    std::optional<engine::RaycastHit> hit = TryDetectPickable();
    if (!hit) {
        ResetItemDataNow();
        return;
    }
    ProcessPickableHit(*hit);
}

// Without a live camera there is nothing to look from: the frame counts as one without a target.
std::optional<engine::RaycastHit> Pick::TryDetectPickable() const {
    if (!mainCamera) return std::nullopt;
    const engine::Transform& cam = mainCamera->transform();
    auto hit = world().get<engine::Physics>().SphereCast(cam.position(), detectRadius, cam.forward(), detectDistance,
                                                          detectLayer);
    if (hit && !hit->collider) return std::nullopt;
    return hit;
}

void Pick::ProcessPickableHit(const engine::RaycastHit& hit) {
    const engine::Transform& cam = mainCamera->transform();
    engine::GameObject& hitObject = hit.collider->gameObject();
    // The distance to the prop's pivot, not to where the sphere touched it; the last half unit
    // is left out so the furniture a prop sits in does not hide it. A ray of no length hits nothing.
    const float d = glm::length(hitObject.transform().position() - cam.position());
    if (world().get<engine::Physics>().Raycast(cam.position(), cam.forward(), d - kObstacleMargin, obstacleLayer)) {
        ResetItemDataNow();
        return;
    }
    Pickables* pickable = hitObject.GetComponentInParent<Pickables>();
    interactables* interactable = hitObject.GetComponent<interactables>();
    if (pickable && !IsPicked) {
        HandlePickable(*pickable);
        return;
    }
    if (interactable && interactable->canInteract) {
        HandleInteractable(*interactable);
        return;
    }
    ClearUI();
}

void Pick::HandlePickable(Pickables& pickable) {
    const bool known = std::any_of(pickedItems.begin(), pickedItems.end(),
                                   [&](const engine::Ref<Pickables>& p) { return p.get() == &pickable; });
    if (!known) {
        pickedItems.emplace_back(&pickable);
        world().log().Info("Picked up: " + pickable.gameObject().name());
    }
    pickable.AddItemDataIntoActionBtn(this);
    SetCrosshair(true);
}

void Pick::HandleInteractable(interactables& interactable) {
    interactable.AddItemDataIntoActionBtn(this);
    SetCrosshair(true);
}

void Pick::SetCrosshair(bool isActive) {
    if (!crosshairImage) return;
    crosshairImage->sprite = isActive ? DetectedCrossImage : DefaultCrosshair;
    crosshairImage->SetNativeSize();
}

void Pick::ClearUI() {
    if (NameTxt) NameTxt->SetText("");
    if (ActionBtn) ActionBtn->gameObject().SetActive(false);
    SetCrosshair(false);
}

engine::Routine Pick::ResetItemData() {
    ResetItemDataNow();
    co_await engine::Wait::NextFrame();
}

// The routine's work all comes before its one wait, so the per-frame step runs it directly:
// the same effect at the same moment, without a routine started every frame with no target.
void Pick::ResetItemDataNow() {
    if (ActionBtn) ActionBtn->gameObject().SetActive(false);
    if (NameTxt) NameTxt->SetText("");
    SetCrosshair(false);
}

void Pick::PickedObj() {
    Pickables* item = TempPickable.get();
    if (!item) return;
    engine::Transform& t = item->transform();
    // The end point is where the hold position is now; the item does not chase the view.
    // Without a hold position the item hops in place and is put away all the same.
    CameraManager* cameras = CameraManager::Instance(world());
    engine::Ref<engine::Transform> hold = cameras ? cameras->HoldPos : nullptr;
    const engine::Vec3 end = hold ? hold->position() : t.position();
    // Each hop finishes its own item, even if another pick-up began meanwhile.
    engine::Ref<Pick> self(this);
    engine::Ref<Pickables> flying(item);
    engine::Tween hop = world().get<engine::Tweens>().Jump(t, end, kHopHeight, 1, kHopSeconds, false);
    hop.OnComplete([self, flying, hold, hop] {
        if (flying) {
            if (hold) flying->transform().SetParent(hold.get(), true);
            flying->gameObject().SetActive(false);
        }
        if (!self) return;
        self->IsPicked = false;
        if (self->hop_ == hop) self->hopFlying_ = false;
    });
    hop_ = hop;
    hopFlying_ = true;
}

void Pick::DropObject() {
    Pickables* item = TempPickable.get();
    if (!item) return;
    item->transform().SetParent(nullptr, true);
    item->gameObject().SetActive(false);
}

}  // namespace game
