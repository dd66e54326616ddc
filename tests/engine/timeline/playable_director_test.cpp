/*
 * Plays hand-built timelines in a World stepped at 60 frames a second and checks what they leave
 * behind: object activity, camera position, signal counts, the clock and the play state. Small
 * builders make the tracks; a test puts them in a director's timeline, calls Play and steps the
 * world by a known number of frames, so expected values follow from frames times step. Tracks and
 * bindings are set before Play, because Play itself already applies the timeline at time 0. Table
 * tests build a new World per row, so objects and clock don't carry over between rows.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_types.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline_types.h"

using namespace engine;

namespace {

// As a float this rounds to slightly more than 1/60, so a whole number of frames adds up to just
// past a mark such as 0.5 s instead of falling just short of it.
constexpr float kDt = 1.0f / 60.0f;

// The registry is filled once, on the first call, and the same instance then serves the fixture's
// world and the worlds made per table row.
const TypeRegistry& Types() {
    static TypeRegistry types = [] {
        TypeRegistry t;
        registerCameraTypes(t);
        registerTimelineTypes(t);
        return t;
    }();
    return types;
}

TimelineClip Clip(double start, double end, VirtualCamera* camera = nullptr, double easeIn = 0) {
    TimelineClip c;
    c.start = start;
    c.end = end;
    c.camera = camera;
    c.easeIn = easeIn;
    return c;
}

// The track stores the object's address, so go must stay alive for as long as the director may
// play or revert it. The single clip is the span in which the object is on.
TimelineTrack Activation(GameObject& go, double start, double end, PostPlayback post = PostPlayback::Revert) {
    TimelineTrack t;
    t.name = "Activation";
    t.type = TrackType::Activation;
    t.binding = &go;
    t.postPlayback = post;
    t.clips.push_back(Clip(start, end));
    return t;
}

// Each pair becomes one signal that adds one to its counter when fired. The counters belong to the
// calling test and are written through raw pointers, so they must outlive the playing.
TimelineTrack Signals(std::initializer_list<std::pair<double, int*>> signals) {
    TimelineTrack t;
    t.name = "Signals";
    t.type = TrackType::Signal;
    for (const auto& [time, counter] : signals) {
        TimelineSignal s;
        s.time = time;
        // A plain copy of the pointer is needed for the lambda, since C++17 doesn't allow
        // capturing a structured binding by name.
        int* c = counter;
        s.event.AddListener([c] { ++*c; });
        t.signals.push_back(std::move(s));
    }
    return t;
}

// No binding is set here: a camera track drives nothing until a test binds a brain to it by index
// or by name, and the name given here is what such a lookup matches.
TimelineTrack CameraTrack(const char* name, std::vector<TimelineClip> clips = {}) {
    TimelineTrack t;
    t.name = name;
    t.type = TrackType::Camera;
    t.clips = std::move(clips);
    return t;
}

class Director : public ::testing::Test {
protected:
    Director() : world(Types()) {
        directorObject = &world.CreateObject("Cutscene");
        director = directorObject->AddComponent<PlayableDirector>();
        // Counts stopped events, so tests can tell one stop from a stop reported twice.
        director->stopped.AddListener([this] { ++stops; });
    }
    World world;
    GameObject* directorObject = nullptr;
    PlayableDirector* director = nullptr;
    int stops = 0;
};

TEST_F(Director, TimeSetJustBeforeTheEndPlaysTheEndInTheNextFrames) {
    GameObject& events = world.CreateObject("Events");
    // Revert restores the state from before Play, so starting inactive is what makes the object's
    // disappearance at the end visible.
    events.SetActive(false);
    int skipped = 0, last = 0;
    director->timeline.duration = 2;
    director->timeline.tracks = {Activation(events, 0, 2), Signals({{1.0, &skipped}, {1.95, &last}})};
    director->Play();
    EXPECT_TRUE(events.activeSelf());  // applied inside Play
    world.Run(3, kDt);

    // Jumps to 1.9 s of 2. The signal at 1.0 is jumped over and must stay silent, while the one at
    // 1.95 still lies ahead and must fire.
    director->SetTime(director->duration() - double(0.1f));
    world.Step(kDt);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_TRUE(events.activeSelf());
    int frames = 1;
    // The frame limit keeps the test from hanging if the director never stops. One frame was
    // already stepped above, so counting began at 1.
    while (director->state() == PlayState::Playing && frames < 20) {
        world.Step(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 6);  // 0.1 s at 60 frames a second
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_FALSE(events.activeSelf());
    EXPECT_EQ(last, 1);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(stops, 1);
    // Stopping by reaching the end also rewinds the clock to 0. The extra frames that follow show
    // that a stopped director fires nothing more.
    EXPECT_DOUBLE_EQ(director->time(), 0);
    world.Run(3, kDt);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(Director, ActivationFollowsClipsAndTakesItsPostPlaybackState) {
    struct Case {
        const char* name;
        PostPlayback post;
        bool before;
        double clipEnd;  // the timeline lasts 1 s
        bool stopEarly;
        bool after;
    };
    // The clip starts at 0.5 s, and clipEnd decides whether the object is still on when the
    // timeline ends at 1 s. Leave as is keeps whatever the end finds: on with a clip to 1, off
    // with a clip to 0.75. Active and Inactive override both that and the state from before, which
    // is why their rows start from the opposite state.
    const Case cases[] = {
        {"revert to active", PostPlayback::Revert, true, 1, false, true},
        {"revert to inactive", PostPlayback::Revert, false, 1, false, false},
        {"revert on Stop", PostPlayback::Revert, false, 1, true, false},
        {"active", PostPlayback::Active, false, 0.75, false, true},
        {"inactive", PostPlayback::Inactive, true, 1, false, false},
        {"leave as is, clip to the end", PostPlayback::LeaveAsIs, false, 1, false, true},
        {"leave as is, clip ended", PostPlayback::LeaveAsIs, true, 0.75, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(Types());
        GameObject& go = w.CreateObject("Target");
        go.SetActive(c.before);
        auto* d = w.CreateObject("Director").AddComponent<PlayableDirector>();
        d->timeline.duration = 1;
        d->timeline.tracks = {Activation(go, 0.5, c.clipEnd, c.post)};
        d->Play();
        // Play applies time 0 at once, so even a target that was active goes off here, before a
        // single frame has run.
        EXPECT_FALSE(go.activeSelf());  // outside the clip
        w.Run(40, kDt);                 // t = 0.67
        EXPECT_TRUE(go.activeSelf());
        if (c.stopEarly) d->Stop();
        // 70 frames in all make 1.17 s, past the end, so rows without an early Stop have ended by
        // themselves.
        w.Run(30, kDt);
        EXPECT_EQ(d->state(), PlayState::Stopped);
        EXPECT_EQ(go.activeSelf(), c.after);
    }
}

TEST_F(Director, OutputsBindByExactStreamNameAndDriveTheBrain) {
    GameObject& mainCamera = world.CreateObject("Main Camera");
    auto* brain = mainCamera.AddComponent<CameraBrain>();
    brain->defaultBlend = {BlendStyle::Linear, 1};
    world.CreateObject("Gameplay").AddComponent<VirtualCamera>();
    GameObject& shotObject = world.CreateObject("Shot");
    shotObject.transform().SetPosition({10, 0, 0});
    auto* shot = shotObject.AddComponent<VirtualCamera>();
    // With priority 0 the shot isn't the brain's own choice: after the timeline the brain goes
    // back to the gameplay camera at x = 0, although the shot is still there at x = 10.
    shot->priority = 0;
    GameObject& events = world.CreateObject("Events");
    director->timeline.duration = 1;
    director->timeline.tracks = {CameraTrack("Camera", {Clip(0, 1, shot)}), Activation(events, 0, 1),
                                 CameraTrack("camera", {Clip(0, 1, shot)}), CameraTrack("Camera", {Clip(0, 1, shot)})};

    // What the game does before playing a cutscene: bind every output named exactly "Camera".
    for (const PlayableOutput& o : director->outputs())
        if (o.streamName == "Camera") director->SetGenericBinding(o.index, brain);
    // A copy taken after binding, so the rebinding by name further down doesn't change what is
    // compared here.
    const auto outs = director->outputs();
    ASSERT_EQ(outs.size(), 4u);
    EXPECT_EQ(outs[0].binding, brain);
    EXPECT_EQ(outs[1].binding, &events);
    EXPECT_EQ(outs[2].binding, nullptr);
    EXPECT_EQ(director->GetGenericBinding(3), brain);
    // Binding by name returns how many outputs matched. The match is case-sensitive: one track is
    // called "camera" and none "CAMERA".
    EXPECT_EQ(director->SetGenericBinding("camera", nullptr), 1);
    EXPECT_EQ(director->SetGenericBinding("CAMERA", brain), 0);

    director->Play();
    world.Step(kDt);
    EXPECT_TRUE(brain->hasOverride());
    // The clip has no ease-in, so the shot has full weight from its first frame and the camera
    // stands at x = 10 without a blend.
    EXPECT_FLOAT_EQ(mainCamera.transform().position().x, 10);
    world.Run(60, kDt);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_FALSE(brain->hasOverride());
    EXPECT_TRUE(brain->isBlending());  // back to the gameplay camera with the default blend
    // The way back is a 1 s linear blend that began when the timeline ended, and 61 frames, 1.02
    // s, carry it past its end.
    world.Run(61, kDt);
    EXPECT_NEAR(mainCamera.transform().position().x, 0, 1e-4);
}

TEST_F(Director, CameraClipEasesInFromTheBrainsOwnCamera) {
    GameObject& mainCamera = world.CreateObject("Main Camera");
    auto* brain = mainCamera.AddComponent<CameraBrain>();
    world.CreateObject("Gameplay").AddComponent<VirtualCamera>();
    GameObject& shotObject = world.CreateObject("Shot");
    shotObject.transform().SetPosition({0, 0, 8});
    auto* shot = shotObject.AddComponent<VirtualCamera>();
    shotObject.SetActive(false);  // an idle shot still works for the track
    // No duration is set, so the timeline lasts to the end of its content, here 2 s. The clip
    // takes its first second to ease in.
    director->timeline.tracks = {CameraTrack("Camera", {Clip(0, 2, shot, 1.0)})};
    director->SetGenericBinding(0, brain);
    director->Play();
    world.Run(30, kDt);  // t = 0.5
    // Halfway through the ease the shot weighs 0.5, so z lies midway between the gameplay camera's
    // 0 and the shot's 8. At 70 frames, 1.17 s, the ease is over and the shot has full weight.
    EXPECT_NEAR(mainCamera.transform().position().z, 4, 1e-3);
    world.Run(40, kDt);
    EXPECT_NEAR(mainCamera.transform().position().z, 8, 1e-4);
}

TEST_F(Director, SpeedAndTimeScaleGovernTheClock) {
    struct Case {
        const char* name;
        double speed;
        float timeScale;
        DirectorUpdateMode mode;
        double after30;  // time after 30 frames of 1/60 s
    };
    // The expected time is 30 frames × 1/60 s × speed × time scale, so half speed gives 0.25.
    // Unscaled mode leaves the time scale out, and manual mode doesn't advance with the world's
    // frames.
    const Case cases[] = {
        {"normal", 1, 1, DirectorUpdateMode::GameTime, 0.5},
        {"speed 0 holds still", 0, 1, DirectorUpdateMode::GameTime, 0},
        {"half speed", 0.5, 1, DirectorUpdateMode::GameTime, 0.25},
        {"time scale 0 freezes", 1, 0, DirectorUpdateMode::GameTime, 0},
        {"unscaled runs on", 1, 0, DirectorUpdateMode::UnscaledGameTime, 0.5},
        {"manual waits for code", 1, 1, DirectorUpdateMode::Manual, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(Types());
        GameObject& go = w.CreateObject("Target");
        auto* d = w.CreateObject("Director").AddComponent<PlayableDirector>();
        d->timeline.duration = 2;
        d->timeline.tracks = {Activation(go, 0.4, 2)};
        d->updateMode = c.mode;
        d->SetSpeed(c.speed);
        w.time().SetTimeScale(c.timeScale);
        d->Play();
        w.Run(30, kDt);
        EXPECT_NEAR(d->time(), c.after30, 1e-6);
        // The clip opens at 0.4 s, so the object is on only in rows that reach 0.5. This ties the
        // tracks to the same clock that time() reports.
        EXPECT_EQ(go.activeSelf(), c.after30 >= 0.4);
        // A clock that stands still isn't a stop: the director stays Playing at speed 0, at time
        // scale 0 and in manual mode.
        EXPECT_EQ(d->state(), PlayState::Playing);
    }
}

TEST_F(Director, SignalsFireOncePerPassOfPlaying) {
    struct Case {
        DirectorWrapMode wrap;
        int frames;
        int fired;
        PlayState state;
    };
    // A 0.5 s timeline with signals at its start, middle and end.
    const Case cases[] = {
        {DirectorWrapMode::None, 60, 3, PlayState::Stopped},
        {DirectorWrapMode::Hold, 60, 3, PlayState::Playing},
        {DirectorWrapMode::Loop, 45, 5, PlayState::Playing},  // 0.75 s: a pass, then 0 and 0.25 again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.wrap));
        World w(Types());
        auto* d = w.CreateObject("Director").AddComponent<PlayableDirector>();
        int fired = 0;
        // Signals exactly at 0 and exactly at the end count as part of a pass. Hold runs on for
        // half a second past the end and must not fire the last one again.
        d->timeline.tracks = {Signals({{0, &fired}, {0.25, &fired}, {0.5, &fired}})};
        d->wrapMode = c.wrap;
        d->Play();
        w.Run(c.frames, kDt);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(d->state(), c.state);
    }
}

TEST_F(Director, PausedAndJumpedOverSignalsDoNotFire) {
    int fired = 0;
    director->timeline.duration = 1;
    director->timeline.tracks = {Signals({{0.5, &fired}})};
    director->Play();
    world.Run(6, kDt);
    director->Pause();
    world.Run(60, kDt);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_NEAR(director->time(), 0.1, 1e-6);
    // Moves from 0.1 past the signal at 0.5 while paused. Resume goes on from 0.75, and 30 frames
    // then run beyond the end at 1 s.
    director->SetTime(0.75);
    director->Resume();
    world.Run(30, kDt);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    // Played through this time, it fires.
    director->Play();
    // Play after a stop starts over from 0, so this pass goes through 0.5.
    world.Run(60, kDt);
    EXPECT_EQ(fired, 1);
}

TEST_F(Director, TransformTrackInterpolatesItsKeys) {
    GameObject& door = world.CreateObject("Door");
    TimelineTrack t;
    t.name = "Door";
    t.type = TrackType::Transform;
    t.binding = &door;
    // A key holds a time, a position and Euler angles. The first second moves and turns the door,
    // the second one only lifts it.
    t.keys = {TransformKey{0, {0, 0, 0}, {0, 0, 0}}, TransformKey{1, {10, 0, 0}, {0, 90, 0}},
              TransformKey{2, {10, 2, 0}, {0, 90, 0}}};
    director->timeline.tracks = {t};
    director->wrapMode = DirectorWrapMode::Hold;
    director->Play();
    world.Run(30, kDt);
    // At 0.5 s the door is halfway between the first two keys: x = 5 of 10 and 45 of 90 degrees.
    EXPECT_NEAR(door.transform().localPosition().x, 5, 1e-4);
    EXPECT_NEAR(door.transform().localEulerAngles().y, 45, 1e-3);
    // 230 frames are 3.8 s, well past the last key at 2 s, and Hold keeps the door at that key's
    // pose.
    world.Run(200, kDt);
    EXPECT_NEAR(glm::distance(door.transform().localPosition(), Vec3(10, 2, 0)), 0, 1e-5);
}

// Like a cutscene's event object: when the timeline hides it, it hides the director.
class HidesDirectorOnDisable : public Behaviour {
public:
    GameObject* director = nullptr;
    // Runs while the director is still ending its timeline, so the director is deactivated from
    // inside its own stop.
    void OnDisable() override {
        if (director) director->SetActive(false);
    }
};

TEST_F(Director, EndingThatDeactivatesTheDirectorItselfIsSafe) {
    GameObject& events = world.CreateObject("Events");
    // Needed for the chain to start: reverting to inactive is what triggers OnDisable at the end.
    events.SetActive(false);
    events.AddComponent<HidesDirectorOnDisable>()->director = directorObject;
    director->timeline.duration = 0.5;
    director->timeline.tracks = {Activation(events, 0, 0.5)};
    director->Play();
    world.Run(40, kDt);
    EXPECT_FALSE(events.activeSelf());
    EXPECT_FALSE(directorObject->activeSelf());
    EXPECT_EQ(director->state(), PlayState::Stopped);
    // The ending and the deactivation both stop the director, yet the event must be raised once.
    EXPECT_EQ(stops, 1);
    // Activated again, it can play again.
    directorObject->SetActive(true);
    director->Play();
    EXPECT_TRUE(events.activeSelf());
}

TEST_F(Director, SignalThatDestroysTheDirectorEndsThePass) {
    int first = 0, after = 0;
    TimelineTrack t = Signals({{0.1, &first}, {0.1, &after}});
    // Changes the local track before it is copied into the timeline. Once this listener has run,
    // the fixture's directorObject and director point to destroyed objects, so the checks look the
    // object up by path instead.
    t.signals[0].event.AddListener([this] { world.DestroyImmediate(directorObject); });
    director->timeline.tracks = {t};
    director->Play();
    world.Run(10, kDt);
    EXPECT_EQ(world.FindPath("Cutscene"), nullptr);
    EXPECT_EQ(first, 1);
    // Both signals are due at 0.1 s in the same pass, so the second would still fire if the pass
    // went on after the first had destroyed the director.
    EXPECT_EQ(after, 0);
}

TEST_F(Director, InactiveDirectorCannotPlayAndDeactivationStopsIt) {
    directorObject->SetActive(false);
    director->Play();
    // The refused Play leaves the state at Stopped and raises no stopped event, so the single stop
    // counted at the end comes from the deactivation.
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_TRUE(world.log().Contains("cannot play", "warning"));
    directorObject->SetActive(true);
    director->timeline.duration = 5;
    director->Play();
    world.Run(5, kDt);
    directorObject->SetActive(false);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_EQ(stops, 1);
}

}  // namespace
