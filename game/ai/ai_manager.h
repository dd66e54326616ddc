#pragma once
// The AI population of an activity marked as having AI: copies of random templates at random
// free spawn points (from the world's seeded generator), one of them picked as the active
// character, and served characters counted toward completing the activity. Scene event lists
// start every step.
#include <vector>

#include "engine/core/component.h"
#include "game/ai/ai_character.h"
#include "game/common/singleton.h"

namespace engine {
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AiManager : public singleton<AiManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> PopulationAi;
    std::vector<engine::Ref<engine::GameObject>> AICharacters;  // templates, each with an AiCharacter
    std::vector<engine::Ref<engine::Transform>> AiSpwanTrans;

private:
    std::vector<engine::Ref<AiCharacter>> Aicharacter;  // spawned so far, in spawn order

public:
    int count = 0;
    int MaxAiCount = 0;  // spawn attempts are drawn from [1, MaxAiCount); also the count that completes
    engine::Ref<AiCharacter> ActiveAiForOrder;
    bool IsAi = false;
    int MaxAiCustomer = 0;  // CountAi counts up to here

    void Start() override;
    void SpawnAiCharacter();
    // Draws an index into PopulationAi; nothing is done with it yet.
    void PopulationAiActive();
    void CountAi();

    const std::vector<engine::Ref<AiCharacter>>& spawned() const { return Aicharacter; }

    static void Describe(engine::TypeBuilder<AiManager>& t);

    static constexpr float kAssignDelay = 1;
    static constexpr const char* kNothingSpawned = "No AI characters were spawned!";

private:
    void AssignRef();
};

// Scene-data fault: a template without an AiCharacter.
void registerAiManagerCheck(engine::TypeRegistry& types);

}  // namespace game
