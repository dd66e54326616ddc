/*
 * Leaves one bowl touchable by switching colliders once, at start; the bowl objects themselves are
 * not deactivated.
 */
#include "game/util/bowls_handle.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/common/scene_check.h"

namespace game {

namespace {

// An empty entry or a bowl without a collider is passed over.
void SetCollider(const engine::Ref<engine::GameObject>& bowl, bool on) {
    if (!bowl) return;
    if (engine::Collider* c = bowl->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

}  // namespace

void BowlsHandle::Describe(engine::TypeBuilder<BowlsHandle>& t) { t.field("bowls", &BowlsHandle::bowls); }

void BowlsHandle::Start() {
    for (const auto& bowl : bowls) SetCollider(bowl, false);
    // Has to follow the loop, which switches off bowls[0] as well; the empty check guards the
    // index.
    if (!bowls.empty()) SetCollider(bowls[0], true);
}

void registerBowlsHandleCheck(engine::TypeRegistry& types) {
    AddSceneCheck<BowlsHandle>(
        types, [](const BowlsHandle& c, const std::string& where, std::vector<std::string>& errors) {
            if (c.bowls.empty())
                errors.push_back(where + ": BowlsHandle has no bowls; it needs at least the one left touchable");
        });
}

}  // namespace game
