/*
 * Loads timelines from scene JSON and checks the route from text to playing and back to JSON. One
 * test binds the brain, plays and skips a full cutscene through registered operations, then dumps
 * the components' fields; another unloads a scene in the middle of playing; the last feeds in
 * broken timelines and checks the reported errors. Loading resolves references inside the scene,
 * such as an activation target or a shot, while the camera output stays unbound until code binds
 * it, which must happen before Play.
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

// Built on the first call and then shared: the worlds, the lookup of operations by name and the
// field dump must agree on one set of types.
const TypeRegistry& Types() {
    static TypeRegistry types = [] {
        TypeRegistry t;
        registerCameraTypes(t);
        registerTimelineTypes(t);
        return t;
    }();
    return types;
}

// A cutscene as designers write it: the event object shown for the cutscene's length, a
// camera shot, and a signal at the end that switches a flag object on.
const char* kScene = R"({
  "scene": "Test",
  "objects": [
    {"name": "Main Camera", "components": [{"type": "CameraBrain", "defaultBlend": {"style": "Cut"}}]},
    {"name": "Gameplay", "components": [{"type": "VirtualCamera"}]},
    {"name": "Shots", "children": [
      {"name": "Close", "transform": {"position": [3, 0, 0]}, "components": [{"type": "VirtualCamera", "priority": 0}]}]},
    {"name": "Events", "active": false},
    {"name": "Flag", "active": false},
    {"name": "Cutscene", "components": [
      {"type": "PlayableDirector", "wrapMode": "None",
       "timeline": {
         "duration": 1.5,
         "tracks": [
           {"name": "Events", "type": "Activation", "binding": {"ref": "Events"}, "clips": [{"start": 0, "end": 1.5}]},
           {"name": "Camera", "type": "Camera", "clips": [{"start": 0, "end": 1.5, "camera": {"ref": "Shots/Close"}}]},
           {"name": "Signals", "type": "Signal", "signals": [
             {"time": 1.45, "event": [{"target": {"ref": "Flag"}, "component": "GameObject", "op": "SetActive", "arg": true}]}]}
         ]}}]}
  ]})";

TEST(TimelineScene, DirectorReadFromSceneDataPlaysItsTracks) {
    World world(Types());
    auto r = world.scenes().LoadSceneFromText(kScene, "test.json");
    // The lookups below need a loaded scene, so a failed load ends the test here and prints its
    // first error.
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    auto* director = world.FindObjectOfType<PlayableDirector>();
    auto* brain = world.FindObjectOfType<CameraBrain>();
    ASSERT_TRUE(director && brain);
    EXPECT_DOUBLE_EQ(director->duration(), 1.5);
    EXPECT_EQ(director->state(), PlayState::Stopped);  // playOnAwake is off unless asked for
    ASSERT_EQ(director->outputs().size(), 3u);
    EXPECT_EQ(director->outputs()[1].streamName, "Camera");
    EXPECT_EQ(director->outputs()[1].binding, nullptr);  // bound by the game at run time

    EXPECT_EQ(director->SetGenericBinding("Camera", brain), 1);
    // Played and skipped as the game does it, through the registered operations.
    const TypeInfo* type = Types().find("PlayableDirector");
    // An operation is found by name on the type and called on the component with a Value; Play
    // takes none, so an empty one is passed.
    ASSERT_TRUE(type->FindOp("Play")->call(*director, Value{}));
    world.Step(1.0f / 60);
    GameObject* events = world.FindPath("Events");
    EXPECT_TRUE(events->activeSelf());
    // The shot stands at x = 3 and its clip has no ease-in, so one frame is enough to get there.
    EXPECT_FLOAT_EQ(brain->transform().position().x, 3);
    // Jumps to 1.4 s of 1.5. The signal at 1.45 is still ahead and must switch the flag on, and
    // the ten frames that follow, 0.17 s, run past the end.
    ASSERT_TRUE(type->FindOp("SetTime")->call(*director, Value{float(director->duration() - 0.1f)}));
    world.Run(10, 1.0f / 60);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_FALSE(events->activeSelf());
    EXPECT_TRUE(world.FindPath("Flag")->activeSelf());
    // The scene sets the default blend to Cut, so one frame brings the gameplay camera back where
    // a timed blend would need many.
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(brain->transform().position().x, 0);  // the brain has its own camera back

    // State dumps, as the runner writes them.
    auto dump = [](Component& c) {
        json j;
        // A field can be declared by a base type, so the component is first cast up to the type
        // that owns the field and only then written.
        c.type()->ForEachField([&](const FieldInfo& f, const TypeInfo& owner) { j[f.name] = f.write(owner.upcast(c), Types()); });
        return j;
    };
    const json d = dump(*director);
    EXPECT_EQ(d["state"], "Stopped");
    // Dumps the binding made at run time, which the scene text didn't contain.
    EXPECT_EQ(d["timeline"]["tracks"][1]["binding"]["component"], "CameraBrain");
    // Object references are written back as scene paths, the same form in which the scene names
    // them.
    EXPECT_EQ(d["timeline"]["tracks"][1]["clips"][0]["camera"]["ref"], "Shots/Close");
    EXPECT_EQ(d["timeline"]["tracks"][2]["signals"][0]["event"][0]["op"], "SetActive");
    const json b = dump(*brain);
    EXPECT_EQ(b["activeVirtualCamera"]["ref"], "Gameplay");
    // The blend style comes out as a number although the scene gives it by name as "Cut", while
    // the director's state above is written as a name.
    EXPECT_EQ(b["defaultBlend"]["style"], 0);
}

class EnableCounter : public Behaviour {
public:
    int* count = nullptr;
    // Writes through count without a null test, so count has to be set before the component is
    // first enabled.
    void OnEnable() override { ++*count; }
};

TEST(TimelineScene, UnloadingTheSceneDoesNotWakeItsObjectsToRevert) {
    World world(Types());
    auto r = world.scenes().LoadSceneFromText(R"({"scene": "Test", "objects": [
        {"name": "Lamp"},
        {"name": "Cutscene", "components": [{"type": "PlayableDirector", "playOnAwake": true, "timeline": {"tracks": [
          {"type": "Activation", "binding": {"ref": "Lamp"}, "clips": [{"start": 1, "end": 2}]}]}}]}]})",
                                              "test.json");
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    // playOnAwake starts the director during loading, before any frame is stepped.
    EXPECT_EQ(world.FindObjectOfType<PlayableDirector>()->state(), PlayState::Playing);
    GameObject* lamp = world.FindPath("Lamp");
    EXPECT_FALSE(lamp->activeSelf());  // outside its clip from the first moment
    int enables = 0;
    // The lamp is inactive at this point, so OnEnable doesn't run before count is set, and a later
    // count above 0 can only come from the lamp being switched on again.
    lamp->AddComponent<EnableCounter>()->count = &enables;
    world.Step(1.0f / 60);
    // Torn down, the director stops, but the lamp it would revert to active is being destroyed.
    world.scenes().UnloadScene(*r.scene);
    // The lamp was active before Play, so an ordinary stop would revert it to active and run
    // OnEnable. From here on the lamp pointer refers to a destroyed object and mustn't be used.
    EXPECT_EQ(enables, 0);
}

TEST(TimelineScene, BadTimelinesAreReportedWithTheirPath) {
    struct Case {
        // Only the timeline's own JSON; the loop below wraps it in a scene with a single director.
        const char* timeline;
        // Path and reason are fragments looked for in the error text, so a path may leave out its
        // beginning.
        const char* path;
        const char* reason;
    };
    // Each row breaks exactly one rule, because the loop expects exactly one error. In the ease
    // row, for example, the clip runs from the default start 0 to 1, and 0.8 + 0.5 = 1.3 s of
    // easing doesn't fit into it, though either ease alone would.
    const Case cases[] = {
        {R"({"tracks": [{"name": "A", "clips": [{"end": 1}]}]})", "/timeline/tracks/0", "needs a type"},
        {R"({"tracks": [{"name": "A", "type": "Sound"}]})", "/tracks/0/type", "unknown TrackType member \"Sound\""},
        {R"({"tracks": [{"type": "Activation", "clips": [{"start": 2, "end": 1}]}]})", "/tracks/0/clips/0/end",
         "must end after it starts"},
        {R"({"tracks": [{"type": "Activation", "clips": [{"start": 0}]}]})", "/tracks/0/clips/0", "needs an end"},
        {R"({"duration": 1, "tracks": [{"type": "Activation", "clips": [{"start": 0, "end": 2}]}]})",
         "/tracks/0/clips/0/end", "after the timeline's duration 1"},
        {R"({"tracks": [{"type": "Activation", "clips": [{"end": 1, "easeIn": 0.5}]}]})", "/clips/0/easeIn",
         "only camera clips"},
        {R"({"tracks": [{"type": "Camera", "clips": [{"end": 1, "easeIn": 0.8, "easeOut": 0.5}]}]})", "/clips/0",
         "longer than the clip"},
        {R"({"tracks": [{"type": "Signal", "clips": [{"end": 1}]}]})", "/tracks/0/clips", "a signal track has no clips"},
        {R"({"tracks": [{"type": "Transform", "keys": [{"time": 1}, {"time": 0.5}]}]})", "/tracks/0/keys/1/time",
         "ascending"},
        {R"({"duration": 1, "tracks": [{"type": "Signal", "signals": [{"time": 1.2, "event": []}]}]})",
         "/tracks/0/signals/0/time", "after the timeline's duration"},
        {R"({"duration": -1})", "/timeline/duration", "0 (the end of its content) or more"},
        {R"({"tracks": [{"type": "Camera", "clips": [{"end": 1, "camera": {"ref": "Nowhere"}}]}]})",
         "/tracks/0/clips/0/camera", "Nowhere"},
        {R"({"tracks": [{"type": "Activation", "length": 3}]})", "/tracks/0/length", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        World world(Types());
        // The closing text ends, in order, the component, the component list, the object, the
        // object list and the scene.
        const std::string scene = std::string(R"({"scene": "Test", "objects": [{"name": "Cutscene", "components": [
            {"type": "PlayableDirector", "timeline": )") + c.timeline + "}]}]}";
        auto r = world.scenes().LoadSceneFromText(scene, "test.json");
        EXPECT_FALSE(r);
        // Checked as an assertion because errors[0] is read next. A count of one also shows that a
        // mistake doesn't set off follow-up errors.
        ASSERT_EQ(r.errors.size(), 1u) << (r.errors.empty() ? "" : r.errors[0]);
        EXPECT_NE(r.errors[0].find(c.path), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.reason), std::string::npos) << r.errors[0];
    }
}

}  // namespace
