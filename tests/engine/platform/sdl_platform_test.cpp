// The SDL window's event pump on the offscreen video driver: what reaches the world's Input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_platform.h"
#include "engine/register_engine_types.h"

namespace {

using namespace engine;

// Pushes synthetic SDL events into the queue, lets SdlPlatform pump them, steps the world and
// reads the outcome from the world's Input. Frame runs one such round, so events pushed between
// two calls land in the same frame. SDL_VIDEODRIVER is set before Open because SDL picks its
// driver when video starts. The members are declared as types, world, platform, so they are
// destroyed in the opposite order and the registry outlives the world built on it.
class SdlPump : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        registerEngineTypes(types);
        world = std::make_unique<World>(types);
        WindowOptions o;
        o.hidden = true;
        o.width = 640;
        o.height = 360;
        std::string error;
        platform = SdlPlatform::Open(o, error);
        // A skip in SetUp also keeps the test body from running, so no test goes on with a null
        // platform.
        if (!platform) GTEST_SKIP() << "no window: " << error;
        platform->Attach(*world);
    }
    // Pumps and steps one frame.
    bool Frame() {
        // Pumping comes first so that the step sees this frame's events; the world is stepped even
        // when the pump says to stop.
        const bool go = platform->PumpEvents(*world);
        world->Step(1.0f / 60.0f);
        return go;
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event KeyEvent(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        return e;
    }
    // x and y are fractions of the window measured from its top left, as SDL reports fingers.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    Input& input() { return world->get<Input>(); }

    TypeRegistry types;
    std::unique_ptr<World> world;
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPump, KeysHeldAndATapInsideOneFrameIsStillSeen) {
    Push(KeyEvent(SDL_SCANCODE_W, true));
    Push(KeyEvent(SDL_SCANCODE_SPACE, true));
    // Press and release reach the same pump, yet the tap must show as down in this frame and as up
    // in the next.
    Push(KeyEvent(SDL_SCANCODE_SPACE, false));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input().GetKeyDown(Key::W));
    EXPECT_TRUE(input().GetKeyDown(Key::Space));
    EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 1);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(input().GetKey(Key::W));
    EXPECT_FALSE(input().GetKeyDown(Key::W));
    EXPECT_TRUE(input().GetKeyUp(Key::Space));
    EXPECT_EQ(platform->frameInput()["keys"], nlohmann::json({"W"}));
}

TEST_F(SdlPump, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    Push(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    ASSERT_TRUE(Frame());
    ASSERT_EQ(input().touchCount(), 1);
    const Touch t = input().GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // 0.25 of the width 640 is 160; y is flipped, so 360 - 0.25 x 360 = 270.
    EXPECT_FLOAT_EQ(t.position.x, 160);
    EXPECT_FLOAT_EQ(t.position.y, 270);
    Push(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input().GetTouch(0).deltaPosition.x, 160);
    Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(SdlPump, TheFreeMouseIsAFingerAndTheCapturedMouseLooks) {
    Push(Button(true, 600, 300));
    ASSERT_TRUE(Frame());
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, SdlPlatform::kMouseFinger);
    // While free, the mouse is reported as a touch and not as a button as well.
    EXPECT_FALSE(input().GetMouseButton(0));
    Push(Button(false, 600, 300));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);

    // From here the same button press counts as mouse button 0 and makes no touch.
    platform->SetMouseCaptured(true);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.xrel = 30;
    m.motion.yrel = 10;
    Push(m);
    Push(Button(true, 0, 0));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input().mouseMotion().x, 30);
    EXPECT_FLOAT_EQ(input().mouseMotion().y, -10);  // screen y runs up
    // 30 pixels of motion give 3 on this axis, a tenth.
    EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 3);
}

TEST_F(SdlPump, FocusLossLetsEverythingGoAndQuitEndsThePump) {
    Push(KeyEvent(SDL_SCANCODE_D, true));
    Push(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    ASSERT_TRUE(Frame());
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or finger-up was pushed, so the releases checked below come from the focus loss
    // alone.
    Push(f);
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(platform->focused());
    EXPECT_TRUE(input().GetKeyUp(Key::D));
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    EXPECT_FALSE(Frame());
}

}  // namespace
