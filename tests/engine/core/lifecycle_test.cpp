// Awake / OnEnable / Start / per-frame hooks / OnDisable / OnDestroy, as scenes and code drive them.
#include <algorithm>

#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lifecycle = CoreTest;

TEST_F(Lifecycle, SceneLoadWakesActiveObjectsInFileOrderBeforeAnyStart) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Probe"}],
         "children": [{"name": "C", "components": [{"type": "Probe"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Probe"}],
         "children": [{"name": "Under", "components": [{"type": "Probe"}]}]},
        {"name": "E", "components": [{"type": "Probe", "enabled": false}]}
    ]})");
    // Off and its child stay silent, since an inactive parent holds back the whole subtree. E is
    // active but its component is disabled, so it gets Awake without OnEnable.
    EXPECT_THAT(journal(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                                       "E.Awake"));
    journal().clear();
    world.Step(1.0f / 60);
    EXPECT_THAT(journal(), ElementsAre("A.Start", "B.Start", "C.Start"));
    journal().clear();
    // A second step adds nothing: Start has been used up, and a Probe journals no per-frame hooks.
    world.Step(1.0f / 60);
    EXPECT_THAT(journal(), IsEmpty());

    // First activation wakes the subtree at once; Start follows in the next step.
    Obj("Off").SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("Off.Awake", "Off.OnEnable", "Under.Awake", "Under.OnEnable"));
    journal().clear();
    world.Step(1.0f / 60);
    EXPECT_THAT(journal(), ElementsAre("Off.Start", "Under.Start"));

    // Enabling the disabled one: OnEnable now, Start in the next step, Awake never again.
    journal().clear();
    Comp<Probe>("E").SetEnabled(true);
    EXPECT_THAT(journal(), ElementsAre("E.OnEnable"));
    world.Step(1.0f / 60);
    // The journal was not cleared after SetEnabled, so the earlier OnEnable line is still in
    // front.
    EXPECT_THAT(journal(), ElementsAre("E.OnEnable", "E.Start"));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstStepThenFixedUpdateUpdateLateUpdate) {
    Load(R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
    journal().clear();
    world.Step(0.02f);  // exactly one fixed step per frame
    world.Step(0.02f);
    // Start appears once, ahead of the first FixedUpdate; after that each step writes the same
    // three lines.
    EXPECT_THAT(journal(), ElementsAre("T.Start", "T.FixedUpdate", "T.Update", "T.LateUpdate",  //
                                       "T.FixedUpdate", "T.Update", "T.LateUpdate"));
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationDoesNotWakeAgain) {
    // The child Off is inactive in its own right. It must stay silent when P is switched off and
    // also when P is switched on again.
    Load(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}],
        "children": [{"name": "K", "components": [{"type": "Ticker"}]},
                     {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]}]})");
    world.Step(1.0f / 60);
    journal().clear();
    Obj("P").SetActive(false);
    EXPECT_THAT(journal(), ElementsAre("P.OnDisable", "K.OnDisable"));
    EXPECT_FALSE(Obj("P/K").activeInHierarchy());
    // Deactivating the parent changes what the child is in the hierarchy, not the child's own
    // flag. That flag is what lets K come back together with P.
    EXPECT_TRUE(Obj("P/K").activeSelf());
    journal().clear();
    world.Step(1.0f / 60);  // no per-frame hooks on an inactive object
    EXPECT_THAT(journal(), IsEmpty());
    Obj("P").SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("P.OnEnable", "K.OnEnable"));
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeWakesInsideAddComponentOnlyWhenActive) {
    Load(R"({"objects": [{"name": "On"}, {"name": "Off", "active": false}]})");
    Obj("On").AddComponent<Probe>();
    EXPECT_THAT(journal(), ElementsAre("On.Awake", "On.OnEnable"));
    journal().clear();
    Obj("Off").AddComponent<Probe>();
    // A component added to an inactive object waits without a single hook; the activation below
    // then delivers Awake and OnEnable together.
    EXPECT_THAT(journal(), IsEmpty());
    Obj("Off").SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("Off.Awake", "Off.OnEnable"));

    // Through the registry too, as scene wiring and tools do.
    journal().clear();
    // This object already has a Probe that is awake, so the two new lines can only come from the
    // Ticker.
    ASSERT_NE(Obj("On").AddComponent(*types.find("Ticker")), nullptr);
    EXPECT_THAT(journal(), ElementsAre("On.Awake", "On.OnEnable"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameDestroyImmediateDoesNot) {
    Load(R"({"objects": [{"name": "Late", "components": [{"type": "Probe"}]},
                         {"name": "Now", "components": [{"type": "Probe"}]},
                         {"name": "Killer", "components": [{"type": "Host"}]}]})");
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a plain
    // pointer would dangle.
    Ref<GameObject> late(&Obj("Late"));
    bool foundInFrame = false;
    Comp<Host>("Killer").onUpdate = [&](Host& h) {
        // Acts in the first frame only; the later steps in this test run the same callback again,
        // when Late is already gone.
        if (h.updates != 1) return;
        h.world().Destroy(late.get());
        // Destroy only marks the object: in the same frame it can still be found by path and by
        // type, and the Ref still holds.
        foundInFrame = h.world().FindPath("Late") != nullptr && late && h.world().FindObjectOfType<Probe>() != nullptr;
    };
    journal().clear();
    world.Step(1.0f / 60);
    EXPECT_TRUE(foundInFrame);
    EXPECT_FALSE(late);
    EXPECT_EQ(world.FindPath("Late"), nullptr);
    // Both Starts come before the update in which Late is destroyed, and its OnDisable and
    // OnDestroy follow at the end of that frame. Killer is a Host, which writes nothing to the
    // journal.
    EXPECT_THAT(journal(), ElementsAre("Late.Start", "Now.Start", "Late.OnDisable", "Late.OnDestroy"));

    journal().clear();
    Ref<GameObject> now(&Obj("Now"));
    world.DestroyImmediate(now.get());
    EXPECT_FALSE(now);
    EXPECT_THAT(journal(), ElementsAre("Now.OnDisable", "Now.OnDestroy"));

    // A component alone: the object stays.
    GameObject& killer = Obj("Killer");
    Probe* p = killer.AddComponent<Probe>();
    Ref<Probe> probe(p);
    journal().clear();
    world.Destroy(p);
    world.Step(1.0f / 60);
    EXPECT_FALSE(probe);
    EXPECT_EQ(killer.GetComponent<Probe>(), nullptr);
    EXPECT_NE(world.FindPath("Killer"), nullptr);
    // The Probe was marked for destruction before its first step, but it lives until the end of
    // that frame and so still gets its Start.
    EXPECT_THAT(journal(), ElementsAre("Killer.Start", "Killer.OnDisable", "Killer.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingOthersDuringUpdateIsSafe) {
    // Each Host in turn destroys an earlier object, a later object, itself, and adds a component.
    Load(R"({"objects": [{"name": "T0", "components": [{"type": "Ticker"}]},
                         {"name": "H", "components": [{"type": "Host"}]},
                         {"name": "T1", "components": [{"type": "Ticker"}]},
                         {"name": "Self", "components": [{"type": "Host"}, {"type": "Ticker"}]},
                         {"name": "T2", "components": [{"type": "Ticker"}]}]})");
    world.time().SetFixedDeltaTime(100);  // no fixed steps in the way
    // Uses up the Starts and brings each Host's counter to 1, so the callbacks set below act on
    // the next step, when the counter is 2.
    world.Step(1.0f / 60);
    journal().clear();
    Comp<Host>("H").onUpdate = [](Host& h) {
        if (h.updates != 2) return;
        h.world().DestroyImmediate(h.world().FindPath("T0"));
        h.world().DestroyImmediate(h.world().FindPath("T1"));
        h.gameObject().AddComponent<Ticker>();
    };
    Comp<Host>("Self").onUpdate = [](Host& h) {
        if (h.updates == 2) h.world().DestroyImmediate(&h.gameObject());
    };
    world.Step(1.0f / 60);
    // T0 updated before H destroyed it; T1 and Self's Ticker never got this frame's Update; the
    // added Ticker waits for its Start.
    EXPECT_THAT(journal(), ElementsAre("T0.Update", "T0.OnDisable", "T0.OnDestroy", "T1.OnDisable",
                                       "T1.OnDestroy", "H.Awake", "H.OnEnable", "Self.OnDisable",
                                       "Self.OnDestroy", "T2.Update", "T2.LateUpdate"))
        << Join(journal());
    journal().clear();
    world.Run(3);
    EXPECT_EQ(journal().front(), "H.Start");
    EXPECT_EQ(world.FindPath("Self"), nullptr);
    // The two that remain are the Ticker added to H and the one on T2.
    EXPECT_EQ(world.FindObjectsOfType<Ticker>().size(), 2u);
}

// Destroys itself (or its whole object) at once from one of its hooks.
class Bomb : public Probe {
public:
    std::string when;
    bool wholeObject = true;
    // In each hook Maybe comes last, because the component may no longer exist when it returns.
    void Awake() override { Probe::Awake(); Maybe("Awake"); }
    void OnEnable() override { Probe::OnEnable(); Maybe("OnEnable"); }
    void Start() override { Probe::Start(); Maybe("Start"); }
    void Update() override { Maybe("Update"); }
    void OnDisable() override { Probe::OnDisable(); Maybe("OnDisable"); }
    static void Describe(TypeBuilder<Bomb>& t) { t.field("when", &Bomb::when).field("wholeObject", &Bomb::wholeObject); }

private:
    void Maybe(const char* hook) {
        // With "OnDisable" chosen, destroying the component can run OnDisable on it again; fired_
        // stops that second call from destroying it twice.
        if (when != hook || fired_) return;
        // Set before the destruction, since that may call back into this component and afterwards
        // there is no member left to write to.
        fired_ = true;
        if (wholeObject) world().DestroyImmediate(&gameObject());
        else world().DestroyImmediate(this);  // nothing of this is touched afterwards
    }
    bool fired_ = false;
};

TEST(LifecycleSelfDestruction, AComponentCanDestroyItselfOrItsObjectFromAnyHook) {
    for (const char* when : {"Awake", "OnEnable", "Start", "Update", "OnDisable"}) {
        for (bool whole : {true, false}) {
            SCOPED_TRACE(std::string(when) + (whole ? ", whole object" : ", component only"));
            TypeRegistry types;
            RegisterTestTypes(types);
            types.add<Bomb>("Bomb");
            World world(types);
            const std::string text = std::string(R"({"objects": [
                {"name": "X", "components": [{"type": "Bomb", "when": ")") + when + R"(", "wholeObject": )" +
                                     (whole ? "true" : "false") + R"(}, {"type": "Probe"}]},
                {"name": "Y", "components": [{"type": "Probe"}]}]})";
            ASSERT_TRUE(world.scenes().LoadSceneFromText(text, "t.json"));
            // Two frames bring the bomb through Start and Update, so after this only the OnDisable
            // cases still have it.
            world.Run(2);
            // Gives the OnDisable cases their trigger. X is already gone in the other whole-object
            // cases, hence the test for null.
            if (GameObject* x = world.FindPath("X")) x->SetActive(false);
            world.Run(1);
            auto& lines = world.get<Journal>().lines;
            // Y comes after X in the scene, so these lines show that the world went on with the
            // remaining objects after the destruction.
            for (const char* hook : {"Y.Awake", "Y.OnEnable", "Y.Start"})
                EXPECT_THAT(lines, ::testing::Contains(hook));
            EXPECT_EQ(world.FindPath("X") == nullptr, whole);
            if (!whole) {
                EXPECT_EQ(world.FindPath("X")->GetComponent<Bomb>(), nullptr);
                EXPECT_NE(world.FindPath("X")->GetComponent<Probe>(), nullptr);
            }
            // OnDestroy goes to the components that woke: X's Probe wakes after the Bomb.
            const bool probeWoke = std::string(when) != "Awake" && std::string(when) != "OnEnable";
            // Both components on X write the same line, so it is counted. With the whole object
            // destroyed in Start, the Bomb and the Probe are both awake and give 2. Destroyed in
            // Awake, the Probe had not woken and only the Bomb's line remains, giving 1. With the
            // component alone destroyed the Probe lives on, which also gives 1.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "X.OnDestroy"), whole && probeWoke ? 2 : 1) << Join(lines);
        }
    }
}

}  // namespace
}  // namespace coretest
