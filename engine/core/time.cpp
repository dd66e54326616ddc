/*
 * Clamps and stores the game-time scale, and traces it only when the clamped value differs.
 */
#include "engine/core/time.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == timeScale_) return;
    timeScale_ = scale;
    log_.Trace("time", "timeScale " + FormatNumber(scale));
}

}  // namespace engine
