// The event relays: trigger volumes filtered by tag, delays on real time against the game-time
// waits of their neighbours, named animation events, and the lifecycle relay.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/util/animation_event_triggers.h"
#include "game/util/coins_counter_manager.h"
#include "game/util/delay_task_triggers.h"
#include "game/util/event_triggers.h"
#include "game/util/trigger_events.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameWorld;

struct TagCase {
    const char* what;
    const char* tags;  // the TriggerTags field as scene JSON, or null for the default
    // Expected calls for each of the three events, summed over one pass of the Player and one of
    // the Crate. The Crate is untagged and no case lists its tag, so the whole count comes from
    // the Player.
    int perPlayerEvent;
    // GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown
    // as raw bytes instead of its name.
    friend void PrintTo(const TagCase& c, std::ostream* os) { *os << c.what; }
};

class TriggerTagsTest : public GameWorld, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TriggerTagsTest, EachListedTagTheColliderCarriesFiresTheList) {
    const TagCase& c = GetParam();
    // The object is left open so the tag field can be appended before the closing brace. A null
    // `tags` leaves the field out and the component keeps its default, which is a different case
    // from "[]", an explicitly empty list.
    std::string relay = R"({ "type": "TriggerEvents")";
    if (c.tags) relay += std::string(R"(, "TriggerTags": )") + c.tags;
    relay += " }";
    Load(R"({ "scene": "T", "objects": [
      { "name": "Zone", "components": [ { "type": "BoxCollider", "isTrigger": true }, )" +
         relay + R"( ] },
      { "name": "Player", "tag": "Player", "components": [ { "type": "BoxCollider" } ] },
      { "name": "Crate", "tag": "Untagged", "components": [ { "type": "BoxCollider" } ] } ] })");
    auto* te = Get<TriggerEvents>("Zone");
    int enter = 0, stay = 0, exit = 0;
    te->OnTriggerEnterEvent.AddListener([&] { ++enter; });
    te->OnTriggerStayEvent.AddListener([&] { ++stay; });
    te->OnTriggerExitEvent.AddListener([&] { ++exit; });
    // The handlers are called directly, with no physics frames, so each collider passes through
    // each handler exactly once and the totals depend on tag matching alone.
    for (const char* who : {"Player", "Crate"}) {
        engine::Collider& other = *Get<engine::BoxCollider>(who);
        te->OnTriggerEnter(other);
        te->OnTriggerStay(other);
        te->OnTriggerExit(other);
    }
    EXPECT_EQ(enter, c.perPlayerEvent);
    EXPECT_EQ(stay, c.perPlayerEvent);
    EXPECT_EQ(exit, c.perPlayerEvent);
}

// "Doubled" lists Player twice and expects 2, because the event fires once per matching entry, not
// once per collider. The lambda turns `what` into the test's name suffix, so it must be unique and
// free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Tags, TriggerTagsTest,
                         ::testing::Values(TagCase{"Default", nullptr, 1},
                                           TagCase{"Doubled", R"(["Player", "Player"])", 2}, TagCase{"Empty", "[]", 0},
                                           TagCase{"OtherTagOnly", R"(["Enemy"])", 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(GameWorld, TriggerRelayFiresFromRealOverlapsOnlyForThePlayer) {
    // The zone spans -1 to 1 on x, and both spheres start at x = -3, clear of it. The Crate's
    // centre runs along the zone's z = 1 face, so it overlaps too and only its missing Player tag
    // keeps it from firing.
    Load(R"({ "scene": "T", "objects": [
      { "name": "Zone", "transform": { "position": [0, 1, 0] },
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true }, { "type": "TriggerEvents" } ] },
      { "name": "Player", "tag": "Player", "transform": { "position": [-3, 1, 0] },
        "components": [ { "type": "SphereCollider", "radius": 0.25 }, { "type": "Rigidbody", "isKinematic": true } ] },
      { "name": "Crate", "transform": { "position": [-3, 1, 1] },
        "components": [ { "type": "SphereCollider", "radius": 0.25 }, { "type": "Rigidbody", "isKinematic": true } ] } ] })");
    auto* te = Get<TriggerEvents>("Zone");
    std::vector<std::string> seen;
    te->OnTriggerEnterEvent.AddListener([&] { seen.push_back("enter"); });
    te->OnTriggerExitEvent.AddListener([&] { seen.push_back("exit"); });
    // 120 steps of 0.05 carry both objects 6 units, from x = -3 to x = 3, out past the far side. A
    // frame after each small step lets physics see the overlap begin and end.
    for (int i = 0; i < 120; ++i) {
        for (const char* who : {"Player", "Crate"}) Find(who)->transform().Translate({0.05f, 0, 0}, true);
        Frames(1);
    }
    // A relay that let the Crate through would add a second enter and exit here.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

// At a time scale of 0 the real-time waits run out; the game-time ones wait for time to run.
TEST_F(GameWorld, RealTimeDelaysRunWhilePausedGameTimeWaitsDoNot) {
    Load(R"({ "scene": "T", "objects": [
      { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
        "children": [ { "name": "Group", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ] } ] },
      { "name": "UIManager", "components": [ { "type": "UIManager", "_canvasGroup": { "ref": "HUD/Group" } } ] },
      { "name": "Delay", "components": [ { "type": "DelayTaskTriggers", "DelayTime": 0.5 } ] },
      { "name": "Custom", "components": [ { "type": "DelayTaskTriggers", "DelayTime": 0.5, "CustomeDelay": true } ] },
      { "name": "OnLoad", "components": [ { "type": "DestroyOnLoad", "DestroyTime": 0.5 } ] },
      { "name": "OnTime", "components": [ { "type": "DestroyOnTime", "DestroyTime": 0.5 } ] },
      { "name": "Panel", "transform": { "position": [3, 2, 1] }, "components": [ { "type": "UIGathering", "time": 0.5 } ] },
      { "name": "CoinStart" }, { "name": "CoinEnd", "transform": { "position": [0, 5, 0] } },
      { "name": "Coin" },
      { "name": "Coins", "components": [ { "type": "CoinsCounterManager", "CoinsStartPos": { "ref": "CoinStart" },
          "CoinsEndPos": { "ref": "CoinEnd" }, "CoinsPrefab": { "ref": "Coin" }, "MaxCoinsCount": 3 } ] } ] })");
    engine::GameObject* panel = Find("Panel");
    int fired = 0, custom = 0;
    Get<DelayTaskTriggers>("Delay")->DelayEvent.AddListener([&] { ++fired; });
    Get<DelayTaskTriggers>("Custom")->DelayEvent.AddListener([&] { ++custom; });
    // Must come before any time passes, or the game-time waits would start to run down too.
    world.time().SetTimeScale(0);
    Get<CoinsCounterManager>("Coins")->AnimateStars();  // the first coin appears at once
    Get<DelayTaskTriggers>("Custom")->DelayTask(0.25f);
    Get<DelayTaskTriggers>("Custom")->DelayTask(0.25f);  // a second delay beside the first
    // One second outlasts every 0.25 and 0.5 delay in the scene, so whatever is still pending
    // afterwards is waiting on game time.
    Seconds(1);
    EXPECT_EQ(fired, 1);
    // Two calls give two events, so the second call does not replace the first, and with
    // `CustomeDelay` set the component adds none of its own; otherwise this would be 3.
    EXPECT_EQ(custom, 2);
    EXPECT_FALSE(Find("OnLoad"));
    EXPECT_TRUE(Find("OnTime"));
    EXPECT_EQ(panel->parent(), nullptr);
    // Coins are parented under the start point; the other two of the three are still waiting.
    EXPECT_EQ(Find("CoinStart")->transform().childCount(), 1);

    world.time().SetTimeScale(1);
    Find("OnTime")->SetActive(false);  // the request stands while it is inactive
    // Slightly more than the 0.5 waits, to leave a margin for frame steps.
    Seconds(0.6);
    EXPECT_FALSE(Find("OnTime"));
    EXPECT_EQ(panel->parent(), Find("HUD/Group"));
    // The panel keeps its world position when it moves under the group; the tolerance absorbs
    // rounding from the change of parent.
    EXPECT_NEAR(glm::distance(panel->transform().position(), engine::Vec3(3, 2, 1)), 0, 1e-5);
    EXPECT_EQ(Find("CoinStart")->transform().childCount(), 3);
    EXPECT_EQ(fired, 1);
}

TEST_F(GameWorld, AnimationEventFiresTheFirstEntryOfItsExactName) {
    Load(R"({ "scene": "T", "objects": [ { "name": "Anim", "components": [ { "type": "AnimationEventTriggers",
        "AnimationCallBacks": [ { "EventCallBack": "Open" }, { "EventCallBack": "Open" }, { "EventCallBack": "Close" } ] } ] } ] })");
    auto* a = Get<AnimationEventTriggers>("Anim");
    std::vector<int> fired;
    // `i` is captured by value so each listener records its own index; by reference they would all
    // share the loop variable.
    for (int i = 0; i < 3; ++i)
        a->AnimationCallBacks[size_t(i)].OnEventCallBack.AddListener([&fired, i] { fired.push_back(i); });
    a->EventTrigger("Open");
    a->EventTrigger("open");
    a->EventTrigger("Missing");
    a->EventTrigger("Close");
    // "Open" matches entries 0 and 1 but runs only 0; "open" differs in case and "Missing" has no
    // entry, so neither adds anything; "Close" runs 2.
    EXPECT_EQ(fired, (std::vector<int>{0, 2}));
}

TEST_F(GameWorld, LifecycleRelayFiresAtCreationEnablingStartAndDisabling) {
    // The listeners are wired in the scene data because the awake and enable events fire during
    // Load, before test code could add any.
    Load(R"({ "scene": "T", "objects": [
      { "name": "Log", "components": [ { "type": "FOV_Func_Handle" } ] },
      { "name": "Relay", "components": [ { "type": "EventTriggers",
        "OnAwakeEvent": [ { "target": { "ref": "Log" }, "component": "FOV_Func_Handle", "op": "FOV_Func" } ],
        "OnEnableEvent": [ { "target": { "ref": "Log" }, "component": "FOV_Func_Handle", "op": "FOV_Func" } ],
        "OnStartEvent": [ { "target": { "ref": "Log" }, "component": "FOV_Func_Handle", "op": "FOV_Func" } ],
        "OnDisableEvents": [ { "target": { "ref": "Log" }, "component": "FOV_Func_Handle", "op": "FOV_Func" } ] } ] } ] })");
    // Each relayed call leaves one "Start" entry in the log. The count covers the whole log, so
    // the expected values below are running totals.
    auto starts = [&] {
        int n = 0;
        for (const auto& e : world.log().entries()) n += e.text == "Start";
        return n;
    };
    EXPECT_EQ(starts(), 2);  // created and enabled while the scene goes live
    Frames(1);
    // The start event waits for the first frame, taking the total from 2 to 3.
    EXPECT_EQ(starts(), 3);
    Find("Relay")->SetActive(false);
    // Disabling fires within SetActive itself, with no frame needed in between.
    EXPECT_EQ(starts(), 4);
}

}  // namespace
}  // namespace game
