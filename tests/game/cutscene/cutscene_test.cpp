// Cutscene control: binding the camera outputs, the skip button and its exact jump, and the
// order of the start and end steps as the timeline enables and disables its events object.
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/character/first_person_controller.h"
#include "engine/core/math.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_click.h"
#include "game/camera/timeline_controller.h"
#include "game/camera/timeline_events.h"
#include "game/camera/timeline_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// The house's cutscene set-up: a 4 s timeline whose activation track holds the events object
// for the whole length, two camera tracks named "Camera", one named "camera", and a signal in
// its last tenth of a second.
const char* kScene = R"({
  "scene": "Cutscene",
  "objects": [
    { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Player", "transform": { "position": [0, 1.5, 0], "rotation": [0, 90, 0] },
      "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ] },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
    { "name": "MainCamera", "tag": "MainCamera", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
    { "name": "Pivot", "transform": { "position": [0, 1.6, 0] },
      "children": [ { "name": "GameplayCam", "components": [ { "type": "VirtualCamera" } ] } ] },
    { "name": "Cameras", "components": [ { "type": "CameraManager", "Player": { "ref": "Player" },
        "CameraBrain": { "ref": "MainCamera", "component": "CameraBrain" }, "FollowTarget": { "ref": "Pivot" } } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] } ],
      "children": [
        { "name": "Group", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ] },
        { "name": "Skip", "components": [ { "type": "RectTransform", "anchoredPosition": [400, 220], "sizeDelta": [120, 50] },
                                         { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "_canvasGroup": { "ref": "HUD/Group" } } ] },
    { "name": "Timelines", "components": [ { "type": "TimelineManager", "SkipButton": { "ref": "HUD/Skip" } } ] },
    { "name": "Lamp" }, { "name": "Ghost", "active": false }, { "name": "Both" },
    { "name": "Marks", "children": [ { "name": "Started", "active": false }, { "name": "Ended", "active": false },
                                     { "name": "LastTenth", "active": false } ] },
    { "name": "Intro", "active": false,
      "components": [ { "type": "PlayableDirector", "timeline": { "duration": 4, "tracks": [
          { "name": "Events", "type": "Activation", "binding": { "ref": "Intro/Events" }, "clips": [ { "start": 0, "end": 4 } ] },
          { "name": "Camera", "type": "Camera", "clips": [ { "start": 0, "end": 4, "camera": { "ref": "Intro/Shots/Wide" } } ] },
          { "name": "camera", "type": "Camera", "clips": [ { "start": 0, "end": 4, "camera": { "ref": "Intro/Shots/Wide" } } ] },
          { "name": "Camera", "type": "Camera", "clips": [ { "start": 0, "end": 4, "camera": { "ref": "Intro/Shots/Close" } } ] },
          { "name": "Signals", "type": "Signal", "signals": [ { "time": 3.95, "event": [
              { "target": { "ref": "Marks/LastTenth" }, "component": "GameObject", "op": "SetActive", "arg": true } ] } ] } ] } } ],
      "children": [ { "name": "Events", "active": false,
          "components": [ { "type": "TimelineEvents", "SkipAble": true, "Cameras": { "ref": "Intro/Shots" },
              "objectsToDisable": [ { "ref": "Lamp" }, { "ref": "Both" } ],
              "objectstoEnable": [ { "ref": "Ghost" }, { "ref": "Both" } ],
              "OnTimelineStart": [ { "target": { "ref": "Marks/Started" }, "component": "GameObject", "op": "SetActive", "arg": true } ],
              "OnTimelineEnd": [ { "target": { "ref": "Marks/Ended" }, "component": "GameObject", "op": "SetActive", "arg": true } ] } ] },
        { "name": "Shots", "active": false, "children": [
              { "name": "Wide", "transform": { "position": [5, 3, 5] }, "components": [ { "type": "VirtualCamera" } ] },
              { "name": "Close", "transform": { "position": [1, 2, 1] }, "components": [ { "type": "VirtualCamera" } ] } ] } ] },
    { "name": "IntroTrigger", "components": [ { "type": "TimelineController",
        "playableDirector": { "ref": "Intro", "component": "PlayableDirector" } } ] }
  ] })";

// Writes one line per activation change of its object, with what the cutscene mode looks like
// at that moment: whether a cutscene is playing (p) and whether the HUD is hidden (h).
class Recorder : public engine::Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    std::function<std::string()> snapshot;
    void OnEnable() override { Write(" on"); }
    void OnDisable() override { Write(" off"); }

private:
    void Write(const char* what) {
        if (out) out->push_back(gameObject().name() + what + snapshot());
    }
};

class CutsceneTest : public testing::GameWorld {
protected:
    void SetUp() override {
        Load(kScene);
        Frames(1);
        manager = Get<TimelineManager>("Timelines");
        director = Get<engine::PlayableDirector>("Intro");
        brain = Get<engine::CameraBrain>("MainCamera");
    }
    std::string Snapshot() {
        std::string s = std::string(" p") + (manager->IsTimelinePlaying ? "1" : "0");
        s += std::string(" h") + (Get<engine::CanvasGroup>("HUD/Group")->alpha == 0 ? "1" : "0");
        return s;
    }
    void Record(const std::vector<std::string>& paths) {
        for (const std::string& p : paths) {
            auto* r = Find(p)->AddComponent<Recorder>();
            r->snapshot = [this] { return Snapshot(); };
            r->out = &trace;
            recorders.emplace_back(r);
        }
        trace.clear();
    }
    // The scene's teardown disables everything: nothing may write into this fixture then.
    void TearDown() override {
        for (auto& r : recorders)
            if (r) r->out = nullptr;
        auto* events = Get<TimelineEvents>("Intro/Events");
        events->OnTimelineStart.RemoveAllListeners();
        events->OnTimelineEnd.RemoveAllListeners();
    }
    void Play() { Get<TimelineController>("IntroTrigger")->Play(); }
    bool Active(const std::string& path) { return Find(path)->activeSelf(); }
    bool CanControl() { return Get<engine::FirstPersonController>("Player")->canControl; }

    TimelineManager* manager = nullptr;
    engine::PlayableDirector* director = nullptr;
    engine::CameraBrain* brain = nullptr;
    std::vector<std::string> trace;
    std::vector<engine::Ref<Recorder>> recorders;
};

TEST_F(CutsceneTest, EveryOutputNamedExactlyCameraIsBoundToTheBrain) {
    Get<TimelineController>("IntroTrigger")->PlayerSet();
    EXPECT_EQ(director->GetGenericBinding(1), brain);
    EXPECT_EQ(director->GetGenericBinding(3), brain);
    EXPECT_EQ(director->GetGenericBinding(2), nullptr);  // "camera" differs in case only
    EXPECT_EQ(director->GetGenericBinding(0), Find("Intro/Events"));

    // Played, the cutscene's camera track drives the main camera until the end.
    Play();
    Frames(1);
    EXPECT_TRUE(brain->hasOverride());
    EXPECT_NEAR(brain->outputPose().position.x, 1.0f, 1e-4f);  // the later "Camera" track is on top
    Frames(250);
    EXPECT_FALSE(brain->hasOverride());
}

TEST_F(CutsceneTest, StartAndEndStepsRunInOrderAroundCutsceneMode) {
    Record({"Intro", "Intro/Shots", "Lamp", "Ghost", "Both", "HUD/Skip"});
    // Tilted and turned away: the start levels the view along the player's heading.
    Find("Pivot")->transform().SetRotation(engine::math::Euler(30, 10, 0));
    Get<TimelineEvents>("Intro/Events")->OnTimelineStart.AddListener([this] {
        trace.push_back("OnTimelineStart" + Snapshot());
        const engine::Vec3 f = Find("Pivot")->transform().forward();
        const engine::Vec3 heading = Find("Player")->transform().forward();
        EXPECT_NEAR(f.y, 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(f, heading), 1.0f, 1e-4f);
        EXPECT_FALSE(CanControl());
    });
    Get<TimelineEvents>("Intro/Events")->OnTimelineEnd.AddListener([this] {
        trace.push_back("OnTimelineEnd" + Snapshot());
        EXPECT_TRUE(CanControl());
    });

    Play();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "Intro on p0 h0",  // the manager activates the director's object
                         "Shots on p0 h0", "Lamp off p0 h0", "Both off p0 h0", "Ghost on p0 h0", "Both on p0 h0",
                         "Skip on p0 h0", "OnTimelineStart p1 h1"}));
    EXPECT_TRUE(Active("Marks/Started"));
    EXPECT_FALSE(manager->IsTimelineSkip);

    trace.clear();
    Frames(250);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         // "Both" is already shown when the hidden objects come back.
                         "Shots off p1 h1", "Lamp on p1 h1", "Ghost off p1 h1", "Both off p1 h1",
                         "Skip off p1 h1", "Intro off p0 h1", "OnTimelineEnd p0 h0"}));
    EXPECT_TRUE(Active("Marks/Ended"));
    EXPECT_FALSE(Active("Both"));  // listed in both arrays: hidden after the cutscene

    // A cutscene that cannot be skipped shows no button; it plays again from its start.
    Get<TimelineEvents>("Intro/Events")->SkipAble = false;
    Play();
    EXPECT_TRUE(manager->IsTimelinePlaying);
    EXPECT_FALSE(Active("HUD/Skip"));
    EXPECT_FALSE(CanControl());
}

TEST_F(CutsceneTest, SkipJumpsToATenthBeforeTheEndAndTheEndingStillPlays) {
    auto* skip = Get<engine::Button>("HUD/Skip");
    int stale = 0;
    skip->onClick.AddListener([&] { ++stale; });
    Play();
    EXPECT_EQ(skip->onClick.listenerCount(), 1u);  // only the manager's handler
    Frames(30);
    manager->ShowAlert(true);
    EXPECT_FALSE(skip->interactable);
    const double held = director->time();
    Frames(10);
    EXPECT_EQ(director->time(), held);
    // Released, it plays on; held again for the skip below.
    manager->ShowAlert(false);
    EXPECT_TRUE(skip->interactable);
    EXPECT_EQ(director->GetSpeed(), 1.0);
    Frames(1);
    EXPECT_GT(director->time(), held);
    manager->ShowAlert(true);

    manager->SkipCutscene();
    // The single-precision tenth, widened to double.
    const double expected = 4.0 - 0.10000000149011612;
    EXPECT_EQ(director->time(), expected);
    EXPECT_EQ(director->GetSpeed(), 1.0);
    EXPECT_TRUE(skip->interactable);
    EXPECT_TRUE(manager->IsTimelineSkip);
    // Skipping again, with the button, jumps to the same point (then this frame plays on).
    ASSERT_EQ(engine::ClickWidget(world, *Find("HUD/Skip")), "");
    Frames(1);
    EXPECT_NEAR(director->time(), expected + 1.0 / 60, 1e-6);
    EXPECT_TRUE(manager->IsTimelineSkip);
    EXPECT_EQ(stale, 0);
    EXPECT_FALSE(Active("Marks/Ended"));

    // The last tenth plays: its signal fires, then the end steps run as for a full play.
    Frames(7);
    EXPECT_TRUE(Active("Marks/LastTenth"));
    EXPECT_TRUE(Active("Marks/Ended"));
    EXPECT_FALSE(manager->IsTimelinePlaying);
    EXPECT_FALSE(Active("Intro"));
    EXPECT_FALSE(Active("HUD/Skip"));
    EXPECT_TRUE(CanControl());

    // A new cutscene clears the skip mark.
    Play();
    EXPECT_FALSE(manager->IsTimelineSkip);
}

TEST_F(CutsceneTest, ASecondManagerLeavesTheFirstInPlace) {
    auto* late = world.CreateObject("LateTimelines").AddComponent<TimelineManager>();
    EXPECT_EQ(TimelineManager::Instance(world), manager);
    Play();
    EXPECT_TRUE(manager->IsTimelinePlaying);
    EXPECT_EQ(manager->playableDirector.get(), director);
    EXPECT_FALSE(late->IsTimelinePlaying);
    EXPECT_EQ(late->playableDirector.get(), nullptr);
}

}  // namespace
}  // namespace game
