/*
 * Connects a platform to a world through its address opener and screen size; the headless pump
 * only relays the application's quit request.
 */
#include "engine/platform/platform.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_service.h"

namespace engine {

void Platform::Attach(World& world) {
    // Captures this, so the platform must outlive any use of the opener.
    world.application().SetUrlOpener([this](const std::string& url) { OpenAddress(url); });
    const Vec2 size = drawableSize();
    world.get<Input>().SetScreenSize(size);
    world.get<UI>().SetScreenSize(size);
}

bool HeadlessPlatform::PumpEvents(World& world) { return !world.application().quitRequested(); }

}  // namespace engine
