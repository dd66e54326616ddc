// Event lists: calls wired in scene data, then listeners added by code.
#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

class EventLists : public CoreTest {
protected:
    // A holds both event lists, and their calls refer to B, C and D, which come later in the text;
    // references may thus point forward. One onValue call has no "arg" and the other has a fixed
    // 2, which is the difference ACallWithoutArgTakesTheInvokedValue looks at.
    EventLists() {
        Load(R"({"objects": [
          {"name": "A", "components": [{"type": "Fields",
            "onFire": [
              {"target": {"ref": "B"}, "component": "Target", "op": "Hit", "arg": 3},
              {"target": {"ref": "B"}, "component": "Target", "op": "Say", "arg": "boo"},
              {"target": {"ref": "C"}, "component": "GameObject", "op": "SetActive", "arg": false},
              {"target": {"ref": "D"}, "component": "Target", "op": "Hit", "arg": 4}],
            "onValue": [
              {"target": {"ref": "B"}, "component": "Target", "op": "SetValue"},
              {"target": {"ref": "D"}, "component": "Target", "op": "SetValue", "arg": 2}]}]},
          {"name": "B", "components": [{"type": "Target"}]},
          {"name": "C", "components": [{"type": "Probe"}]},
          {"name": "D", "components": [{"type": "Target"}]}
        ]})");
        fields = &Comp<Fields>("A");
        b = &Comp<Target>("B");
        d = &Comp<Target>("D");
    }
    // Plain pointers into the world. They dangle once their object is destroyed, so a test that
    // destroys B must not read b afterwards.
    Fields* fields = nullptr;
    Target* b = nullptr;
    Target* d = nullptr;
};

TEST_F(EventLists, WiredCallsRunInOrderThenListenersAndRemoveAllKeepsWiredCalls) {
    std::vector<std::string> order;
    // Notes how many calls B had received when the listener ran. A count of 2 in both entries
    // shows that B's wired calls had finished before the first listener started.
    auto seen = [&](const char* who) { order.push_back(std::string(who) + " (B saw " + std::to_string(b->calls.size()) + ")"); };
    fields->onFire.AddListener([&] { seen("first"); });
    fields->onFire.AddListener([&] { seen("second"); });
    // Drops the lines that C's Probe wrote during loading, so that its OnDisable is the only one
    // left to compare.
    journal().clear();
    fields->onFire.Invoke();
    EXPECT_THAT(b->calls, ElementsAre("Hit 3", "Say boo"));
    EXPECT_THAT(d->calls, ElementsAre("Hit 4"));
    EXPECT_THAT(order, ElementsAre("first (B saw 2)", "second (B saw 2)"));
    // GameObject.SetActive wired like any operation.
    EXPECT_FALSE(Obj("C").activeSelf());
    EXPECT_THAT(journal(), ElementsAre("C.OnDisable"));

    fields->onFire.RemoveAllListeners();
    EXPECT_EQ(fields->onFire.listenerCount(), 0u);
    order.clear();
    fields->onFire.Invoke();
    EXPECT_TRUE(order.empty());
    // Two calls from each of the two passes: the wired calls ran again although the listeners are
    // gone.
    EXPECT_EQ(b->calls.size(), 4u);
    // calls holds the entries wired in the scene, which RemoveAllListeners leaves alone.
    EXPECT_EQ(fields->onFire.calls.size(), 4u);
}

TEST_F(EventLists, AWiredCallWhoseTargetWasDestroyedIsSkipped) {
    int heard = 0;
    fields->onFire.AddListener([&] { ++heard; });
    // B is the target of the first two calls. The calls after them, the one on D included, must
    // still run, and so must the listener.
    world.DestroyImmediate(&Obj("B"));
    fields->onFire.Invoke();
    EXPECT_THAT(d->calls, ElementsAre("Hit 4"));
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(world.log().Contains("", "error"));
}

TEST_F(EventLists, ACallWithoutArgTakesTheInvokedValue) {
    // Starts at a value that is not passed in, so a listener that is not called would be noticed.
    float heard = -1;
    fields->onValue.AddListener([&](float v) { heard = v; });
    fields->onValue.Invoke(0.25f);
    EXPECT_FLOAT_EQ(b->value, 0.25f);
    EXPECT_FLOAT_EQ(d->value, 2.0f);  // fixed argument wins
    EXPECT_FLOAT_EQ(heard, 0.25f);
}

TEST_F(EventLists, AListenerCanRewireTheListDuringInvoke) {
    int later = 0;
    fields->onFire.AddListener([&] {
        // The listener removes itself while it is running, so Invoke has to keep the function
        // alive and its own walk over the list valid until the pass ends.
        fields->onFire.RemoveAllListeners();
        fields->onFire.AddListener([&] { ++later; });
    });
    fields->onFire.Invoke();
    EXPECT_EQ(later, 0);  // added during the pass: runs from the next one
    fields->onFire.Invoke();
    // Only the replacement is left in the second pass, so the count goes up by exactly one.
    EXPECT_EQ(later, 1);
}

TEST_F(CoreTest, EveryArgumentKindReachesItsOperation) {
    struct Case { const char* call; const char* heard; };
    // Each call is a piece of JSON that is pasted into the wired entry below. An enum argument may
    // be a name or a number, and a component argument may name just the object or the component
    // too; both spellings must lead to the same call.
    const Case cases[] = {
        {R"("op": "Ping")", "Ping"},
        {R"("op": "SetFlag", "arg": true)", "SetFlag true"},
        {R"("op": "Hit", "arg": -7)", "Hit -7"},
        {R"("op": "SetValue", "arg": 2)", "SetValue"},
        {R"("op": "Say", "arg": "hello")", "Say hello"},
        {R"("op": "SetMood", "arg": "Scared")", "SetMood 2"},
        {R"("op": "SetMood", "arg": 2)", "SetMood 2"},
        {R"("op": "Take", "arg": {"ref": "Other"})", "Take Other"},
        {R"("op": "Take", "arg": null)", "Take null"},
        {R"("op": "TakeTarget", "arg": {"ref": "Other"})", "TakeTarget Other"},
        {R"("op": "TakeTarget", "arg": {"ref": "Other", "component": "Target"})", "TakeTarget Other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A new world for each case, so that B's list holds the one call under test and nothing
        // from the case before.
        TypeRegistry t;
        RegisterTestTypes(t);
        World w(t);
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Fields", "onFire": [
            {"target": {"ref": "B"}, "component": "Target", )") + c.call + R"(}]}]},
            {"name": "B", "components": [{"type": "Target"}]},
            {"name": "Other", "components": [{"type": "Target"}]}]})";
        LoadResult r = w.scenes().LoadSceneFromText(text, "t.json");
        ASSERT_TRUE(r) << Join(r.errors);
        w.FindPath("A")->GetComponent<Fields>()->onFire.Invoke();
        EXPECT_THAT(w.FindPath("B")->GetComponent<Target>()->calls, ElementsAre(c.heard));
    }
}

}  // namespace
}  // namespace coretest
