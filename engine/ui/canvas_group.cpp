/*
 * Folds the groups of an object and its ancestors into one state, going from the root down so that
 * each object builds on its parent's result.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace ui {

GroupState CombineGroups(const GroupState& inherited, const GameObject& go) {
    GroupState s = inherited;
    bool reset = false;
    // Looks for a reset before applying any values, so the order of several groups on one object
    // does not matter: the inherited state is dropped, but all enabled groups here still count.
    for (const CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled() && g->ignoreParentGroups) reset = true;
    if (reset) s = GroupState{};
    for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

GroupState GroupStateOf(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &go; o; o = o->parent()) chain.push_back(o);
    GroupState s;
    // The chain was collected from the object upwards, so it is walked in reverse. Alpha 0.5 on a
    // parent and 0.5 on the object give 0.25.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = CombineGroups(s, **it);
    return s;
}

}  // namespace ui
}  // namespace engine
