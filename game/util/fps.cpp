#include "game/util/fps.h"

#include <cmath>
#include <cstdio>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void FPS::Describe(engine::TypeBuilder<FPS>& t) { t.field("fpsText", &FPS::fpsText); }

std::string FPS::Line(float deltaTime) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float rate = std::nearbyint(1.0f / deltaTime);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", double(rate));
    return std::string("FPS: ") + digits;
}

void FPS::Start() { world().DontDestroyOnLoad(gameObject()); }

void FPS::Update() {
    if (fpsText) fpsText->SetText(Line(world().time().deltaTime()));
}

}  // namespace game
