// The Input service: per-frame edges of keys, buttons and touches, and the named axes.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    // The order of these members matters: world is built on types, and in refers to a service
    // owned by world.
    TypeRegistry types;
    World world{types};
    Input& in = world.get<Input>();

    // Ends the feeding phase: input set before this call becomes readable after it.
    void Frame() { world.Step(kDt); }
};

// The expected answers for one key in one frame. All three are independent, since a quick tap is
// down and up while not held.
struct KeyFrame {
    bool held, down, up;
};

// frame only labels a failure; it does not select a frame to read.
void ExpectKey(const Input& in, Key k, KeyFrame f, int frame) {
    EXPECT_EQ(in.GetKey(k), f.held) << "frame " << frame;
    EXPECT_EQ(in.GetKeyDown(k), f.down) << "frame " << frame;
    EXPECT_EQ(in.GetKeyUp(k), f.up) << "frame " << frame;
}

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    in.SetKey(Key::W, true);
    Frame();
    ExpectKey(in, Key::W, {true, true, false}, 1);
    Frame();
    ExpectKey(in, Key::W, {true, false, false}, 2);
    in.SetKey(Key::W, true);  // repeated "down" from a device is no new press
    Frame();
    ExpectKey(in, Key::W, {true, false, false}, 3);
    in.SetKey(Key::W, false);
    Frame();
    ExpectKey(in, Key::W, {false, false, true}, 4);
    Frame();
    ExpectKey(in, Key::W, {false, false, false}, 5);
    ExpectKey(in, Key::S, {false, false, false}, 5);
}

// The final state equals the initial one, so comparing the state between frames would miss the
// tap. Both edges have to be remembered: held is false while down and up are both true, for one
// frame.
TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
    in.SetKey(Key::Space, true);
    in.SetKey(Key::Space, false);
    in.SetMouseButton(0, true);
    in.SetMouseButton(0, false);
    Frame();
    ExpectKey(in, Key::Space, {false, true, true}, 1);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    Frame();
    ExpectKey(in, Key::Space, {false, false, false}, 2);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
}

TEST_F(InputTest, FedStateIsSeenOnlyFromTheNextFrame) {
    Frame();
    in.SetKey(Key::E, true);
    EXPECT_FALSE(in.GetKey(Key::E));  // same frame: readers keep a consistent snapshot
    Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::E));
}

TEST(KeyNames, RoundTripAndUnknown) {
    // Walks the whole enum by number, so a key added without a name, or with a name used twice,
    // fails here.
    for (int i = 0; i < int(Key::Count); ++i) {
        auto k = KeyFromName(KeyName(Key(i)));
        ASSERT_TRUE(k) << KeyName(Key(i));
        EXPECT_EQ(int(*k), i);
    }
    EXPECT_EQ(KeyFromName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(KeyFromName("Num7"), Key::Num7);
    // Names match exactly: case counts, and "Shift" does not stand for LeftShift.
    EXPECT_FALSE(KeyFromName("w"));
    EXPECT_FALSE(KeyFromName("Shift"));
    EXPECT_FALSE(KeyFromName(""));
}

TEST_F(InputTest, PointerPositionButtonAndDelta) {
    EXPECT_EQ(in.screenSize(), Vec2(1280, 720));
    // The flag of SetPointer drives mouse button 0, with the same one-frame edges as a press fed
    // directly.
    in.SetPointer({100, 50}, true);
    Frame();
    EXPECT_EQ(in.pointerPosition(), Vec2(100, 50));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    in.SetPointer({110, 45}, true);
    Frame();
    // Difference to the previous frame's position: 110 - 100 = 10 and 45 - 50 = -5.
    EXPECT_EQ(in.pointerDelta(), Vec2(10, -5));
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    in.SetPointer({110, 45}, false);
    Frame();
    EXPECT_EQ(in.pointerDelta(), Vec2(0, 0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButton(7));  // out of range reads as up
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    in.BeginTouch(3, {200, 100});
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    // GetTouch takes an index below touchCount, not a finger id: finger 3 is at index 0 here.
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0, 0));

    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    in.MoveTouch(3, {210, 95});
    in.MoveTouch(3, {230, 90});  // two moves between frames add up
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position shown last frame: (230, 90) - (200, 100) = (30, -10).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(30, -10));
    EXPECT_EQ(in.GetTouch(0).position, Vec2(230, 90));

    in.MoveTouch(3, {230, 90});  // a move to where it is does not count
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    // The lifting position still counts as movement, 240 - 230 = 10. The touch stays listed for
    // one frame as Ended so that readers can see it finish.
    EXPECT_TRUE(in.EndTouch(3, {240, 90}));
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10, 0));

    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.MoveTouch(3, {0, 0}));  // an ended finger no longer moves
}

// No phase may be skipped, however fast the events come. Finger 0 shows Began, Ended and Began
// again over three frames, although its first lift and its second landing were each fed a frame
// before they are shown.
TEST_F(InputTest, ShortTouchesAndReusedFingersShowEveryPhase) {
    // Down and up between two frames: Began, then Ended in the next frame.
    in.BeginTouch(0, {10, 10});
    in.EndTouch(0, {10, 10});
    // A canceled finger reports Canceled.
    in.BeginTouch(1, {20, 20});
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    in.CancelTouch(1, {20, 20});
    // Finger 0 lands again before its end was shown: the new touch waits one frame.
    in.BeginTouch(0, {50, 50});
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(50, 50));
}

TEST_F(InputTest, KeyboardAndMouseFeedTheNamedAxes) {
    struct Case {
        std::vector<Key> keys;
        float h, v;
    };
    const Case cases[] = {
        {{Key::W}, 0, 1}, {{Key::S}, 0, -1}, {{Key::A}, -1, 0}, {{Key::D}, 1, 0},
        {{Key::W, Key::S}, 0, 0}, {{Key::Up, Key::Right}, 1, 1}, {{Key::W, Key::Up}, 0, 1}, {{}, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears the keys of the previous row, which would otherwise still be held.
        in.ReleaseAll();
        for (Key k : c.keys) in.SetKey(k, true);
        Frame();
        // Exact values after a single frame: the axis jumps to its target without smoothing.
        // Opposite keys cancel to 0, and two keys for the same direction stay at 1 instead of
        // adding up to 2.
        EXPECT_EQ(in.GetAxis("Horizontal"), c.h);
        EXPECT_EQ(in.GetAxisRaw("Vertical"), c.v);
    }
    in.AddMouseMotion({30, -10});
    in.AddMouseMotion({10, 0});
    Frame();
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 4.0f);  // 40 px × 0.1
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -1.0f);
    Frame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);  // per frame, not accumulated

    // W is still recorded as a key, but keys no longer feed the axes.
    in.SetKeyboardAxes(false);
    in.SetKey(Key::W, true);
    Frame();
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, OverridesReplaceAxesUntilCleared) {
    in.SetKey(Key::D, true);
    Frame();
    in.SetAxisOverride("Horizontal", -0.25f);
    in.SetAxisOverride("Mouse X", 3.0f);
    // Read without a frame in between: an override acts at once, unlike fed keys.
    EXPECT_EQ(in.GetAxis("Horizontal"), -0.25f);
    Frame();
    EXPECT_EQ(in.GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(in.GetAxis("Mouse X"), 3.0f);
    in.ClearAxisOverride("Horizontal");
    // D was held all along, so clearing the override uncovers its value of 1 immediately.
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(in.GetAxis("Mouse X"), 3.0f);
    in.ClearAxisOverrides();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
    EXPECT_EQ(in.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(in.GetAxis("Jump"), 0.0f);
    // Counts matching entries instead of asking whether one exists, since the second read must not
    // add another.
    int warnings = 0;
    for (const auto& e : world.log().entries())
        if (e.level == "warning" && e.text.find("\"Jump\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // An override gives a value even to a name that is not a known axis.
    in.SetAxisOverride("Jump", 1);
    EXPECT_EQ(in.GetAxis("Jump"), 1.0f);
}

TEST_F(InputTest, BadArgumentsAreRefusedWithoutHarm) {
    // There are no touches, so index 0 is already out of range; the result is a placeholder with
    // finger id -1, and an error is logged.
    EXPECT_EQ(in.GetTouch(0).fingerId, -1);
    EXPECT_TRUE(world.log().Contains("out of range", "error"));
    in.SetScreenSize({0, 100});
    // A zero width rejects the whole size; the height of 100 is not taken over either.
    EXPECT_EQ(in.screenSize(), Vec2(1280, 720));
    EXPECT_TRUE(world.log().Contains("SetScreenSize", "warning"));
    EXPECT_FALSE(in.EndTouch(9, {0, 0}));
}

}  // namespace
}  // namespace engine
