#pragma once
// A burst of reward coins: MaxCoinsCount copies of the coin template appear one by one, every
// 0.15 s of game time, around CoinsStartPos (a random offset of up to `spread` in x and y),
// each flies to CoinsEndPos in 0.7 s, shrinks away in 0.3 s and is gone 0.5 s after arriving.
// Releasing key B starts a burst too. Bursts may overlap.
#include "engine/anim/ease.h"
#include "engine/core/routine.h"
#include "game/common/singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CoinsCounterManager : public singleton<CoinsCounterManager> {
public:
    engine::Ref<engine::Transform> CoinsStartPos;  // also the coins' parent
    engine::Ref<engine::Transform> CoinsEndPos;
    engine::Ref<engine::GameObject> CoinsPrefab;
    float spread = 100;
    int MaxCoinsCount = 0;

    void Update() override;
    void AnimateStars();

    static void Describe(engine::TypeBuilder<CoinsCounterManager>& t);

    static constexpr float kFlightSeconds = 0.7f;
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kRemoveSeconds = 0.5f;
    static constexpr float kSpawnInterval = 0.15f;

private:
    engine::Routine Burst();
    void Arrived(engine::GameObject& coin);

    engine::Ease easetype = engine::kDefaultEase;
};

}  // namespace game
