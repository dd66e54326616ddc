#pragma once
// The spawn points an activity offers the AI population.
#include <vector>

#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class AiSpawnPositions : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> SpawnTransforms;

    static void Describe(engine::TypeBuilder<AiSpawnPositions>& t);
};

}  // namespace game
