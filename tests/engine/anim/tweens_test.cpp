#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/text_typing.h"
#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Frames of 0.25 s, exact in binary, so progress lands on exact values.
constexpr float kDt = 0.25f;

struct TweensTest : ::testing::Test {
    TypeRegistry types;
    World world{types, 7};
    Tweens& tweens = world.get<Tweens>();
    void Frames(int n, float dt = kDt) { world.Run(n, dt); }
    Transform& Make(const char* name, Vec3 pos = Vec3(0)) {
        Transform& t = world.CreateObject(name).transform();
        t.SetLocalPosition(pos);
        return t;
    }
};

float AngleTo(const Quat& q, const Vec3& euler) { return math::Angle(q, math::Euler(euler)); }

}  // namespace

TEST_F(TweensTest, TwoTweensOnOneTransformLastCreatedWinsEachFrame) {
    // A drawer with two axis flags: each tween drives the whole local position, holding the
    // other coordinates at their start values.
    Transform& t = Make("Drawer", {1, 2, 3});
    int completions = 0;
    tweens.LocalMove(t, {-0.4f, 2, 3}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    tweens.LocalMove(t, {1, 2, -0.4f}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(2);
    // The second tween wrote last: its z is half way. (Its start was read after the first
    // tween had already written its first frame, as every start is read when the tween starts.)
    EXPECT_EQ(t.localPosition().z, 1.3f);
    EXPECT_EQ(t.localPosition().y, 2.0f);
    Frames(2);
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, -0.4f));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweensTest, TweenOfADestroyedObjectEndsSilently) {
    Transform& a = Make("A");
    int calls = 0;
    Tween move = tweens.Move(a, {4, 0, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
    world.Destroy(a.gameObject());  // deferred to the end of the frame
    Frames(6);
    EXPECT_EQ(calls, 2);  // the frame of the Destroy call still updated it
    EXPECT_FALSE(move.IsActive());
    move.Complete();  // a no-op on an ended tween
    EXPECT_EQ(calls, 2);

    // A callback that destroys the target stops the tween before its completion.
    Transform& b = Make("B");
    bool completed = false;
    tweens.Move(b, {1, 0, 0}, kDt)
        .OnUpdate([&] { world.DestroyImmediate(&b.gameObject()); })
        .OnComplete([&] { completed = true; });
    // A setter tween linked to an object writes nothing once the object is gone.
    GameObject& label = world.CreateObject("Label");
    std::string shown;
    tweens.TypeText(label, [&](const std::string& s) { shown = s; }, "Hello", 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(shown, "He");
    world.DestroyImmediate(&label);
    Frames(4);
    EXPECT_EQ(shown, "He");
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweensTest, JumpEndsExactlyAtTheEndFixedWhenItStarted) {
    Transform& hold = Make("HoldPos", {0, 2, 5});
    Transform& item = Make("Lighter");
    Tween jump = tweens.Jump(item, hold.position(), 0.2f, 1, 1).SetEase(Ease::Linear);
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        hold.SetLocalPosition(hold.localPosition() + Vec3(1, 0, 0));  // the camera moves on
        Frames(1);
        heights.push_back(item.position().y);
    }
    EXPECT_FLOAT_EQ(heights[1], 1.0f + 0.2f);  // half way: on the line plus the jump height
    EXPECT_EQ(item.position(), Vec3(0, 2, 5));
    EXPECT_FALSE(jump.IsActive());

    // Several jumps touch the straight path between hops.
    Transform& ball = Make("Ball");
    tweens.Jump(ball, {4, 0, 0}, 1, 2, 1).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(ball.position().y, 1.0f);
    Frames(1);
    EXPECT_NEAR(ball.position().y, 0.0f, 1e-6f);
}

TEST_F(TweensTest, RotateTakesTheShortestWay) {
    struct Case {
        RotateMode mode;
        Vec3 from, to, quarter, half;
    };
    const Case cases[] = {
        {RotateMode::Shortest, {0, 350, 0}, {0, 10, 0}, {0, 355, 0}, {0, 0, 0}},
        {RotateMode::Shortest, {0, 10, 0}, {0, 350, 0}, {0, 5, 0}, {0, 0, 0}},
        {RotateMode::Beyond360, {0, 0, 0}, {0, 720, 0}, {0, 180, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = Make("Door");
        t.SetLocalEulerAngles(c.from);
        tweens.LocalRotate(t, c.to, 1, c.mode).SetEase(Ease::Linear);
        Frames(1);
        EXPECT_LT(AngleTo(t.localRotation(), c.quarter), 0.01f) << c.to.y;
        Frames(1);
        EXPECT_LT(AngleTo(t.localRotation(), c.half), 0.01f) << c.to.y;
        Frames(2);
        EXPECT_LT(AngleTo(t.localRotation(), c.to), 0.01f) << c.to.y;
    }
    // World rotation under a turned parent, from a rotation target.
    Transform& parent = Make("Safe");
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& door = Make("LockerDoor");
    door.SetParent(&parent, false);
    tweens.Rotate(door, math::Euler(0, -90, 0), 1);
    Frames(4);
    EXPECT_LT(AngleTo(door.rotation(), {0, -90, 0}), 0.01f);
}

TEST_F(TweensTest, CallbacksRunInOrderAroundDelayPauseAndCompletion) {
    Transform& t = Make("A");
    std::vector<std::string> log;
    Tween tw = tweens.LocalMove(t, {1, 0, 0}, 0.5f)
                   .SetDelay(kDt)
                   .OnStart([&] { log.push_back("start"); })
                   .OnPlay([&] { log.push_back("play"); })
                   .OnUpdate([&] { log.push_back("update"); })
                   .OnComplete([&] { log.push_back("complete"); });
    Frames(1);  // the delay ends with this frame; nothing has moved yet
    EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "update"}));
    EXPECT_EQ(t.localPosition().x, 0.0f);
    Frames(1);
    tw.Pause();
    Frames(1);
    EXPECT_EQ(log.size(), 4u);
    tw.Play();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "update", "update", "play", "update", "complete"}));
    EXPECT_FALSE(tw.IsActive());

    // Completing a tween that never started starts it first, then ends it at once.
    log.clear();
    tweens.LocalMove(t, {3, 0, 0}, 1)
        .SetDelay(5)
        .OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete"); })
        .Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(t.localPosition().x, 3.0f);
    // Kill without completing runs nothing.
    tweens.LocalMove(t, {9, 0, 0}, 1).OnComplete([&] { log.push_back("never"); }).Kill();
    Frames(8);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweensTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
    Transform& game = Make("Game");
    Transform& real = Make("Real");
    tweens.LocalMove(game, {1, 0, 0}, 1).SetEase(Ease::Linear);
    tweens.LocalMove(real, {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    float volume = 0;
    tweens.To([&](float v) { volume = v; }, 0.2f, 1.0f, 0.5f).SetUpdate(true);
    world.time().SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(game.localPosition().x, 0.0f);
    EXPECT_EQ(real.localPosition().x, 1.0f);
    EXPECT_EQ(volume, 1.0f);
    world.time().SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(game.localPosition().x, 0.5f);
}

TEST_F(TweensTest, LoopsYoyoAndRestartFromTheCapturedStart) {
    Transform& t = Make("A", {0, 0, 0});
    std::vector<float> xs;
    Tween tw = tweens.LocalMove(t, {4, 0, 0}, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(2, LoopType::Yoyo)
                   .SetAutoKill(false)
                   .OnUpdate([&] { xs.push_back(t.localPosition().x); });
    Frames(4);
    EXPECT_EQ(xs, (std::vector<float>{2, 4, 2, 0}));
    EXPECT_TRUE(tw.IsComplete());
    t.SetLocalPosition({7, 0, 0});
    tw.Restart();  // back to the start captured the first time, not the current value
    EXPECT_EQ(t.localPosition().x, 0.0f);
    Frames(1);
    EXPECT_EQ(t.localPosition().x, 2.0f);

    // Relative ends add to the start; endless loops never complete.
    Transform& r = Make("R", {1, 1, 1});
    Tween endless = tweens.LocalMove(r, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetRelative().SetLoops(-1);
    Frames(7);
    EXPECT_EQ(r.localPosition(), Vec3(2, 1, 1));
    endless.Complete();
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweensTest, ShakeRepeatsForASeedAndSettlesAtTheStart) {
    auto shake = [](std::uint32_t seed) {
        TypeRegistry types;
        World w(types, seed);
        Transform& stool = w.CreateObject("Stool").transform();
        stool.SetLocalEulerAngles({0, 30, 0});
        w.get<Tweens>().ShakeRotation(stool, 1, 1, 1, 90, true);
        std::vector<Quat> samples;
        for (int i = 0; i < 4; ++i) {
            w.Step(kDt);
            samples.push_back(stool.localRotation());
        }
        return samples;
    };
    const auto a = shake(3), b = shake(3);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
    EXPECT_GT(math::Angle(a[0], math::Euler(0, 30, 0)), 0.01f);
    EXPECT_LT(AngleTo(a.back(), {0, 30, 0}), 1e-3f);
}

TEST(TextTyping, TagsStayWholeAndOpenTagsAreClosed) {
    struct Case {
        const char* text;
        int visible;
        bool rich;
        const char* expected;
    };
    const Case cases[] = {
        {"Hi <b>there</b>!", 0, true, ""},
        {"Hi <b>there</b>!", 3, true, "Hi "},
        {"Hi <b>there</b>!", 4, true, "Hi <b>t</b>"},
        {"Hi <b>there</b>!", 8, true, "Hi <b>there</b>"},
        {"Hi <b>there</b>!", 9, true, "Hi <b>there</b>!"},
        {"<color=#ff0000>R<i>un</i></color>", 2, true, "<color=#ff0000>R<i>u</i></color>"},
        {"a < b", 3, true, "a <"},
        {"h\xC3\xA9llo", 2, true, "h\xC3\xA9"},
        {"<b>x</b>", 2, false, "<b"},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedPrefix(c.text, c.visible, c.rich), c.expected) << c.text << " " << c.visible;
    EXPECT_EQ(VisibleLength("Hi <b>there</b>!", true), 9);
    EXPECT_EQ(VisibleLength("h\xC3\xA9llo", true), 5);
}

TEST_F(TweensTest, TypeTextAppearsLeftToRightAndEndsWithTheFullText) {
    std::vector<std::string> shown;
    GameObject& label = world.CreateObject("Text");
    tweens.TypeText(label, [&](const std::string& s) { shown.push_back(s); }, "<b>abcd</b>!!!!", 1)
        .SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"<b>ab</b>", "<b>abcd</b>", "<b>abcd</b>!!", "<b>abcd</b>!!!!"}));
}

TEST_F(TweensTest, ATweenStartedByACompletionRunsFromTheNextFrame) {
    // A coin flies, then shrinks.
    Transform& coin = Make("Coin");
    tweens.Move(coin, {0, 5, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete([&] {
        tweens.Scale(coin, 0.0f, 0.5f).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_EQ(coin.position(), Vec3(0, 5, 0));
    EXPECT_EQ(coin.localScale(), Vec3(1));
    Frames(1);
    EXPECT_EQ(coin.localScale(), Vec3(0.5f));
    Frames(1);
    EXPECT_EQ(coin.localScale(), Vec3(0));
}

TEST_F(TweensTest, KillByObjectEndsThatObjectsTweensOnly) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    float value = 0;
    tweens.Move(a, {1, 0, 0}, 1);
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetLink(a);  // linked to the transform
    Tween other = tweens.Move(b, {1, 0, 0}, 1);
    EXPECT_EQ(tweens.Kill(a.gameObject()), 2);
    Frames(1);
    EXPECT_EQ(a.localPosition(), Vec3(0));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(tweens.Kill(b, true), 1);  // completing: jumps to the end
    EXPECT_EQ(b.localPosition(), Vec3(1, 0, 0));
}
