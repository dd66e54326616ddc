/*
 * Start and SetRigidbody work as a pair through rb: Start fills it with the bodies it has frozen,
 * and SetRigidbody releases what rb holds without looking at Objects again, so Start has to run
 * first.
 */
#include "game/util/addor_get_rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/common/scene_check.h"

namespace game {

void AddorGetRigidbody::Describe(engine::TypeBuilder<AddorGetRigidbody>& t) {
    t.field("Objects", &AddorGetRigidbody::Objects)
        .state("rb", &AddorGetRigidbody::rb)
        .field("OnTimeEvent", &AddorGetRigidbody::OnTimeEvent)
        .op("SetRigidbody", &AddorGetRigidbody::SetRigidbody);
}

void AddorGetRigidbody::Start() {
    // Sized before the loop so that rb[i] belongs to Objects[i]: with three entries and the middle
    // one empty, slot 1 stays null and SetRigidbody skips it.
    rb.assign(Objects.size(), nullptr);
    for (size_t i = 0; i < Objects.size(); ++i) {
        engine::GameObject* go = Objects[i].get();
        if (!go) continue;  // an empty entry keeps an empty slot (the scene checker reports it)
        engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
        if (!body) body = go->AddComponent<engine::Rigidbody>();
        rb[i] = body;
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    // Comes after the loop so that a listener calling SetRigidbody finds rb complete and its
    // release is not undone by the freezing above.
    OnTimeEvent.Invoke();
}

void AddorGetRigidbody::SetRigidbody() {
    for (const auto& slot : rb) {
        engine::Rigidbody* body = slot.get();
        if (!body) continue;
        body->SetUseGravity(true);
        body->SetKinematic(false);
    }
}

void registerAddorGetRigidbodyCheck(engine::TypeRegistry& types) {
    AddSceneCheck<AddorGetRigidbody>(
        types, [](const AddorGetRigidbody& c, const std::string& where, std::vector<std::string>& errors) {
            for (size_t i = 0; i < c.Objects.size(); ++i)
                if (!c.Objects[i])
                    errors.push_back(where + ": AddorGetRigidbody.Objects[" + std::to_string(i) +
                                     "] names no object; every entry needs the prop it freezes");
        });
}

}  // namespace game
