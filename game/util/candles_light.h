#pragma once
// A group of candles switched together.
#include <vector>

#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CandlesLight : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> CandlesObject;

    void ActiveCandles(bool State);

    static void Describe(engine::TypeBuilder<CandlesLight>& t);
};

}  // namespace game
