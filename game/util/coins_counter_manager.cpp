/*
 * A coin passes through three stages: Burst spawns it and starts its flight, the end of the flight
 * calls Arrived, and Arrived starts the shrinking and a delayed destroy. Each burst keeps its
 * progress in its own routine, so overlapping bursts share no counter.
 */
#include "game/util/coins_counter_manager.h"

#include "engine/anim/tweens.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

void CoinsCounterManager::Describe(engine::TypeBuilder<CoinsCounterManager>& t) {
    t.field("CoinsStartPos", &CoinsCounterManager::CoinsStartPos)
        .field("CoinsEndPos", &CoinsCounterManager::CoinsEndPos)
        .field("CoinsPrefab", &CoinsCounterManager::CoinsPrefab)
        .field("spread", &CoinsCounterManager::spread)
        .field("MaxCoinsCount", &CoinsCounterManager::MaxCoinsCount)
        .field("easetype", &CoinsCounterManager::easetype)
        .op("AnimateStars", &CoinsCounterManager::AnimateStars);
}

void CoinsCounterManager::Update() {
    if (world().get<engine::Input>().GetKeyUp(engine::Key::B)) AnimateStars();
}

void CoinsCounterManager::AnimateStars() { StartRoutine(Burst()); }

engine::Routine CoinsCounterManager::Burst() {
    // A count of zero or less spawns nothing. The references are tested on each pass because they
    // may be lost while the routine sleeps between coins.
    for (int i = 0; i < MaxCoinsCount; ++i) {
        // Without a template, a start or an end there is nothing to fly.
        if (!CoinsPrefab || !CoinsStartPos || !CoinsEndPos) co_return;
        engine::GameObject* coin = world().Instantiate(*CoinsPrefab, CoinsStartPos.get());
        // The axes are drawn separately, so a spread of 100 scatters coins over a square 200 units
        // wide.
        const float x = world().random().Range(-spread, spread);
        const float y = world().random().Range(-spread, spread);
        coin->transform().SetPosition(CoinsStartPos->position() + engine::Vec3(x, y, 0));
        world()
            .get<engine::Tweens>()
            .Move(coin->transform(), CoinsEndPos->position(), kFlightSeconds)
            .SetEase(easetype)
            .OnComplete(engine::Guarded(this, [coin = engine::Ref<engine::GameObject>(coin)](CoinsCounterManager& m) {
                // The coin may be destroyed in mid-flight, hence the Ref and this test.
                if (coin) m.Arrived(*coin);
            }));
        // Shorter than the flight, so coins follow each other in a stream: ten coins take about
        // 1.35 s to appear, with up to five flying at once.
        co_await engine::Wait::Seconds(kSpawnInterval);
    }
}

void CoinsCounterManager::Arrived(engine::GameObject& coin) {
    world().get<engine::Tweens>().Scale(coin.transform(), 0.0f, kShrinkSeconds);
    engine::Ref<engine::GameObject> ref(&coin);
    // The delay must outlast the shrinking, or the coin would vanish before reaching zero size;
    // 0.5 s against 0.3 s leaves 0.2 s.
    Invoke(
        [this, ref] {
            if (ref) world().Destroy(*ref);
        },
        kRemoveSeconds);
}

}  // namespace game
