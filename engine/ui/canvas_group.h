#pragma once
// A group over a UI subtree. Its values combine with the groups above it: alpha multiplies,
// interactable and blocksRaycasts are ANDed; ignoreParentGroups cuts the chain above it.
// Alpha only changes how the subtree is drawn, never whether it takes pointer events.
#include "engine/core/component.h"

namespace engine {

class GameObject;
template <class T> class TypeBuilder;

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: pointer events pass through to what lies behind
    bool ignoreParentGroups = false;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

namespace ui {

// The combined group values for an object (its own groups included). Disabled groups count
// for nothing.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& go);
// Applies the groups on `go` to the state inherited from its parent; a group that ignores its
// parent groups starts afresh.
GroupState CombineGroups(const GroupState& inherited, const GameObject& go);

}  // namespace ui
}  // namespace engine
