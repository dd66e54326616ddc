#pragma once
// Re-parents a HUD widget: as a UI rect when it has one (keeping its rect on screen, or its own
// anchored values), otherwise as a plain transform (keeping its world pose, or its local one).
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace game {

inline void ReparentWidget(engine::GameObject& widget, engine::Transform& parent, bool keepPlacement) {
    if (auto* rect = widget.GetComponent<engine::RectTransform>())
        rect->SetParent(&parent, keepPlacement);
    else
        widget.transform().SetParent(&parent, keepPlacement);
}

}  // namespace game
