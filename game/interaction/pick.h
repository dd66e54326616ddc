#pragma once
// The look-at detector: every frame a thin sphere is swept from the main camera along the
// view; the first prop within reach that no wall hides binds the HUD's action button to
// itself and shows the "detected" crosshair. It also keeps the carried list, carries a picked
// item to the hold position, and holds the story flags of the tools the player has.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/routine.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class Pickables;
class interactables;

class Pick : public singleton<Pick> {
public:
    // Fields in class order.
    engine::Ref<engine::Camera> mainCamera;
    bool CanInteract = true;  // while false the per-frame step does nothing at all
    float detectDistance = 4;
    float detectRadius = 0.2f;
    engine::LayerMask detectLayer;
    engine::LayerMask obstacleLayer;
    bool IsPicked = false;  // an item is flying to the hold position
    bool LighterPick = false;
    bool KeyPicked = false;
    bool Chimtapicked = false;
    bool ScrewDriverPicked = false;
    bool CrowbarPicked = false;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Transform> crosshair;
    engine::Ref<engine::Button> ActionBtn;  // taken on start from the HUD
    engine::Ref<Pickables> TempPickable;
    std::string DefaultCrosshair;  // taken on start from the crosshair image
    std::string DetectedCrossImage;
    bool isReadingValueFromCollider = false;
    std::vector<engine::Ref<Pickables>> pickedItems;  // every pickable seen, once, first seen first

    // Carries TempPickable to the hold position in a 0.9 s hop, then puts it away there.
    void PickedObj();
    // Detaches TempPickable (it keeps its world pose) and deactivates it.
    void DropObject();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<Pick>& t);

    // Seconds of the hop to the hold position, its height, and how much of the distance to the
    // prop's pivot the obstacle ray leaves out (so the prop's own cabinet does not hide it).
    static constexpr float kHopSeconds = 0.9f;
    static constexpr float kHopHeight = 0.2f;
    static constexpr float kObstacleMargin = 0.5f;

private:
    void InitializeComponents();
    void CheckPickable();
    std::optional<engine::RaycastHit> TryDetectPickable() const;
    void ProcessPickableHit(const engine::RaycastHit& hit);
    void HandlePickable(Pickables& pickable);
    void HandleInteractable(interactables& interactable);
    void ClearUI();
    void SetCrosshair(bool isActive);
    engine::Routine ResetItemData();
    void ResetItemDataNow();

    engine::Ref<engine::Image> crosshairImage;
    // The latest hop, while its item is in flight: a hop whose item is destroyed on the way ends
    // without completing, and must not leave IsPicked set for good.
    engine::Tween hop_;
    bool hopFlying_ = false;
};

}  // namespace game
