/*
 * Fills an activity with AI characters and counts the served ones. Start schedules AssignRef,
 * which takes the spawn points from the current activity; SpawnAiCharacter then draws from those
 * points and the templates, appends to Aicharacter and picks the active character from that list.
 * CountAi keeps its own counter and does not look at the spawned list. A separate scene check
 * reports templates that could not give a usable character.
 */
#include "game/ai/ai_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/ai/ai_spawn_positions.h"
#include "game/common/scene_check.h"
#include "game/level/activity_manager.h"

namespace game {

void AiManager::Describe(engine::TypeBuilder<AiManager>& t) {
    t.field("PopulationAi", &AiManager::PopulationAi)
        .field("AICharacters", &AiManager::AICharacters)
        .field("AiSpwanTrans", &AiManager::AiSpwanTrans)
        .state("Aicharacter", &AiManager::Aicharacter)
        .field("count", &AiManager::count)
        .field("MaxAiCount", &AiManager::MaxAiCount)
        .field("ActiveAiForOrder", &AiManager::ActiveAiForOrder)
        .field("IsAi", &AiManager::IsAi)
        .field("MaxAiCustomer", &AiManager::MaxAiCustomer)
        .op("SpawnAiCharacter", &AiManager::SpawnAiCharacter)
        .op("PopulationAiActive", &AiManager::PopulationAiActive)
        .op("CountAi", &AiManager::CountAi);
}

void AiManager::Start() {
    // Until the delay has passed, IsAi and AiSpwanTrans hold what the scene data gave them, and a
    // spawn made earlier uses those points.
    Invoke([this] { AssignRef(); }, kAssignDelay);
}

void AiManager::AssignRef() {
    // Without an activity manager or a current activity there is no activity with AI.
    ActivityManager* manager = ActivityManager::Existing(world());
    Activity* activity = manager ? manager->currentActivity.Activity.get() : nullptr;
    IsAi = activity && activity->isAi;
    if (!IsAi) return;
    // An activity without AiSpawnPositions leaves the points from the scene data in place, with
    // IsAi still true.
    if (auto* positions = activity->GetComponent<AiSpawnPositions>()) AiSpwanTrans = positions->SpawnTransforms;
}

void AiManager::SpawnAiCharacter() {
    engine::Random& random = world().random();
    // With MaxAiCount 4 this gives 1, 2 or 3 attempts. The draw comes before the test for empty
    // lists, so it uses up a random number even when nothing can spawn.
    const int attempts = random.Range(1, MaxAiCount);
    // With no template or no spawn point there is nothing to draw from: no attempt spawns.
    if (!AICharacters.empty() && !AiSpwanTrans.empty()) {
        for (int i = 0; i < attempts; ++i) {
            // Both indices are drawn before any attempt is skipped, so each attempt takes two
            // draws whatever its outcome.
            const int t = random.Range(0, int(AICharacters.size()));
            const int s = random.Range(0, int(AiSpwanTrans.size()));
            engine::Transform* point = AiSpwanTrans[size_t(s)].get();
            const engine::GameObject* templ = AICharacters[size_t(t)].get();
            // A point with a child counts as taken. A skipped attempt is not retried, so fewer
            // characters than attempts may appear.
            if (!point || !templ || point->childCount() > 0) continue;
            engine::GameObject* copy = world().Instantiate(*templ, point);
            if (AiCharacter* ai = copy ? copy->GetComponent<AiCharacter>() : nullptr) {
                // The copy may carry another state from its template; setting the field directly
                // resets it without a log line.
                ai->currentState = AIState::Idle;
                Aicharacter.emplace_back(ai);
            }
        }
    }
    // Tests the whole list, not this call's share: a call that spawns nobody still picks among
    // earlier characters and gives no warning.
    if (Aicharacter.empty()) {
        world().log().Warning(kNothingSpawned);
        return;
    }
    ActiveAiForOrder = Aicharacter[size_t(random.Range(0, int(Aicharacter.size())))];
}

void AiManager::PopulationAiActive() { (void)world().random().Range(0, int(PopulationAi.size())); }

// The call that reaches the limit does not complete the activity; a later one does. With both
// limits at 3 and count at 0, three calls raise it to 3 and the fourth completes.
void AiManager::CountAi() {
    if (count < MaxAiCustomer) {
        ++count;
    } else if (count >= MaxAiCount) {
        if (ActivityManager* manager = ActivityManager::Existing(world())) manager->CompleteCurrentActivity();
    }
}

// Spawning skips an empty template silently, and a copy without an AiCharacter never enters the
// spawned list, so both cases are reported here from the scene data. The index in the message
// counts from 0.
void registerAiManagerCheck(engine::TypeRegistry& types) {
    AddSceneCheck<AiManager>(types, [](const AiManager& m, const std::string& where, std::vector<std::string>& errors) {
        for (size_t i = 0; i < m.AICharacters.size(); ++i) {
            const engine::GameObject* templ = m.AICharacters[i].get();
            if (!templ)
                errors.push_back(where + ": AiManager.AICharacters[" + std::to_string(i) + "] names no template");
            else if (!templ->GetComponent<AiCharacter>())
                errors.push_back(where + ": AiManager.AICharacters[" + std::to_string(i) + "] (" + templ->path() +
                                 ") has no AiCharacter to spawn");
        }
    });
}

}  // namespace game
