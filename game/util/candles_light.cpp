#include "game/util/candles_light.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace game {

void CandlesLight::Describe(engine::TypeBuilder<CandlesLight>& t) {
    t.field("CandlesObject", &CandlesLight::CandlesObject).op("ActiveCandles", &CandlesLight::ActiveCandles);
}

void CandlesLight::ActiveCandles(bool State) {
    // A candle's own activation may run scene wiring that changes the list: walk a copy.
    const auto candles = CandlesObject;
    for (const auto& candle : candles)
        if (candle) candle->SetActive(State);
}

}  // namespace game
