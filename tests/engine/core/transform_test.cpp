// Rotations, transforms and the object tree: Euler angles, parenting, finds, copies, tags.
#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Compares by distance rather than per component, so eps bounds the whole error. A NaN component
// fails too, since NaN is not less than eps.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_LT(glm::distance(a, b), eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                        << ", " << b.z << ")";
}

// One row of the table below: axis, rotated by Euler(euler), must come out as turned.
struct AxisCase {
    Vec3 euler;
    Vec3 axis;
    Vec3 turned;
};

// The single-angle rows fix the sign of each turn, the last three fix the order. Take {90, 90, 0}
// on right: the tilt about x leaves (1, 0, 0) alone, then the heading turns it to (0, 0, -1). With
// the heading first, right would become (0, 0, -1) and the tilt would then lift it to (0, 1, 0).
TEST(Euler, AxesAreYUpZForwardLeftHandedRollTiltHeading) {
    const AxisCase cases[] = {
        {{0, 0, 0}, math::kForward, {0, 0, 1}},
        {{0, 90, 0}, math::kForward, {1, 0, 0}},    // heading right
        {{0, -90, 0}, math::kForward, {-1, 0, 0}},
        {{0, 180, 0}, math::kForward, {0, 0, -1}},
        {{90, 0, 0}, math::kForward, {0, -1, 0}},   // tilt down
        {{-90, 0, 0}, math::kForward, {0, 1, 0}},
        {{0, 0, 90}, math::kRight, {0, 1, 0}},      // roll
        {{0, 90, 0}, math::kRight, {0, 0, -1}},
        // Order: z, then x, then y (each alternative order gives another answer here).
        {{90, 90, 0}, math::kRight, {0, 0, -1}},
        {{0, 90, 90}, math::kUp, {0, 0, 1}},
        {{90, 0, 90}, math::kRight, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectNear(math::Euler(c.euler) * c.axis, c.turned);
    }
}

// Angles are not unique: a tilt of 120 is the same rotation as {60, 180, 180}, and at a tilt of
// ±90 heading and roll turn about the same axis. Such rows only have to rebuild the same rotation;
// the others must also give the listed angles, for example a heading of 400 reads back as 40.
TEST(Euler, AnglesReadBackInZeroTo360AndRebuildTheRotation) {
    // out is compared only when exact is true, so the other rows leave it empty.
    struct Case { Vec3 in; bool exact; Vec3 out; };
    const Case cases[] = {
        {{0, 0, 0}, true, {0, 0, 0}},         {{10, 20, 30}, true, {10, 20, 30}},
        {{-30, 0, 0}, true, {330, 0, 0}},     {{0, -90, 0}, true, {0, 270, 0}},
        {{0, 0, -45}, true, {0, 0, 315}},     {{45, 400, 0}, true, {45, 40, 0}},
        {{350, 10, 5}, true, {350, 10, 5}},   {{0, 359.99f, 0}, true, {0, 359.99f, 0}},
        {{90, 30, 0}, false, {}},             {{-90, 0, 20}, false, {}},
        {{120, 0, 0}, false, {}},             {{200, 100, 300}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const Quat q = math::Euler(c.in);
        const Vec3 e = math::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The range is half open: a tiny negative angle wrapped by adding 360 can round to
            // 360.0f itself, which must not come back.
            EXPECT_LT(e[i], 360.0f);
            // Negative zero passes the >= 0 check above, so the sign bit is tested on its own.
            EXPECT_FALSE(std::signbit(e[i]));
        }
        if (c.exact) ExpectNear(e, c.out, 2e-3f);
        // Compares the rotations and not the angle triples, so it holds for every row, whichever
        // triple was read back.
        EXPECT_LT(math::Angle(math::Euler(e), q), 0.05f);
    }
}

using Objects = CoreTest;

// The parent is moved, turned and scaled at once, so a SetParent that leaves out one of the three
// parts gives a wrong pose below.
TEST_F(Objects, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    const Vec3 pos{1, 2, 3};
    const Quat rot = math::Euler(0, 45, 0);

    GameObject& keep = world.CreateObject("Keep");
    keep.transform().SetPositionAndRotation(pos, rot);
    // With true the local values are recomputed to hold the world pose. The local heading becomes
    // 45 - 90 = -45, read back as 315, and the parent's scale of 2 is cancelled, so the world
    // scale stays 1.
    keep.transform().SetParent(&parent.transform(), true);
    EXPECT_EQ(keep.parent(), &parent);
    ExpectNear(keep.transform().position(), pos);
    EXPECT_LT(math::Angle(keep.transform().rotation(), rot), 0.01f);
    ExpectNear(keep.transform().lossyScale(), Vec3(1));
    ExpectNear(keep.transform().localEulerAngles(), {0, 315, 0}, 1e-3f);

    GameObject& local = world.CreateObject("Local");
    local.transform().SetPositionAndRotation(pos, rot);
    local.transform().SetParent(&parent.transform(), false);
    // Compared exactly: with false the local position is kept as it was, with no trip through
    // world space that could round it.
    EXPECT_EQ(local.transform().localPosition(), pos);
    // The parent scales, then turns, then shifts: (1, 2, 3) doubles to (2, 4, 6), the heading of
    // 90 makes it (6, 4, -2), and adding the parent's position gives (16, 4, -2).
    ExpectNear(local.transform().position(), Vec3(10, 0, 0) + math::Euler(0, 90, 0) * (2.0f * pos));
    EXPECT_LT(math::Angle(local.transform().rotation(), math::Euler(0, 135, 0)), 0.01f);

    // Back to a root, keeping the world pose.
    const Vec3 before = local.transform().position();
    local.transform().SetParent(nullptr, true);
    EXPECT_EQ(local.parent(), nullptr);
    ExpectNear(local.transform().position(), before);
    // A bare name is the path of a root, so this also shows that the object has joined the roots
    // again.
    EXPECT_EQ(world.FindPath("Local"), &local);
    // Moving under an inactive parent deactivates; back under an active one wakes the object.
    GameObject& off = world.CreateObject("Off");
    off.SetActive(false);
    GameObject& mover = world.CreateObject("Mover");
    mover.AddComponent<Probe>();
    // Drops whatever adding the Probe logged, so that the move alone accounts for the next entry.
    journal().clear();
    mover.transform().SetParent(&off.transform());
    EXPECT_FALSE(mover.activeInHierarchy());
    EXPECT_EQ(journal(), std::vector<std::string>{"Mover.OnDisable"});
    GameObject& sleeper = world.CreateObject("Sleeper");
    // Parented before the Probe is added, so the component starts out under an inactive parent and
    // its Awake is held back until the object becomes active.
    sleeper.transform().SetParent(&off.transform());
    sleeper.AddComponent<Probe>();
    sleeper.transform().SetParent(nullptr);
    EXPECT_TRUE(sleeper.activeInHierarchy());
    // The journal was not cleared since the mover's check, so its entry still leads. Awake comes
    // before OnEnable, and neither ran while the sleeper was under the inactive parent.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Mover.OnDisable", "Sleeper.Awake", "Sleeper.OnEnable"}));
    // A parent cannot go under its own child.
    parent.transform().SetParent(&keep.transform());
    // The refused call leaves the hierarchy as it was, with parent still a root.
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(Objects, ChangedTransformsAreListedOnceUntilTakenAndLeaveWhenDestroyed) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C");
    // Starts from an empty list, whatever creating the three objects has put on it.
    world.transformChanges().Take();
    EXPECT_EQ(world.transformChanges().size(), 0u);

    const std::uint64_t serial = world.transformChanges().serial();
    a.transform().SetPosition({1, 0, 0});
    a.transform().Rotate({0, 10, 0});
    a.transform().SetLocalScale({2, 2, 2});
    c.transform().SetParent(&b.transform());  // a new parent counts as a change of c
    EXPECT_GT(world.transformChanges().serial(), serial);
    std::vector<Transform*> taken = world.transformChanges().Take();
    // Three changes of a make one entry, and entries stand in the order of first change. b is
    // missing because gaining a child does not count as a change of the parent.
    EXPECT_THAT(taken, ElementsAre(&a.transform(), &c.transform()));
    EXPECT_EQ(world.transformChanges().size(), 0u);

    // Reading changes nothing; a listed transform destroyed leaves a hole, not a dangling entry.
    (void)b.transform().position();
    b.transform().SetPosition({0, 1, 0});
    a.transform().SetPosition({0, 0, 1});
    // Destroyed while b is still listed and before the list is taken, which is the case where an
    // entry could outlive its transform.
    world.DestroyImmediate(&b);  // with c, its child
    taken = world.transformChanges().Take();
    std::vector<Transform*> live;
    // Anyone who walks a taken list has to skip null entries like this, since a destroyed
    // transform may leave one.
    for (Transform* t : taken)
        if (t) live.push_back(t);
    EXPECT_THAT(live, ElementsAre(&a.transform()));
}

// The child's tilt is applied first and the parent's heading second. The child's up tilts to (0,
// 0, 1), which the heading of 90 turns to (1, 0, 0); its forward tilts straight down to (0, -1,
// 0), which a heading cannot change.
TEST_F(Objects, DirectionsFollowTheWholeParentChain) {
    GameObject& p = world.CreateObject("P");
    p.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& c = world.CreateObject("C");
    c.transform().SetParent(&p.transform(), false);
    c.transform().SetLocalEulerAngles({90, 0, 0});
    ExpectNear(p.transform().forward(), {1, 0, 0});
    ExpectNear(p.transform().right(), {0, 0, -1});
    ExpectNear(p.transform().up(), {0, 1, 0});
    ExpectNear(c.transform().forward(), {0, -1, 0});
    ExpectNear(c.transform().right(), {0, 0, -1});
    ExpectNear(c.transform().up(), {1, 0, 0});
}

// Notes what its Awake found, to show finds see components that are not awake yet.
class Marker : public Behaviour {
public:
    // Set from the scene text, so a test can tell which marker a search returned.
    int id = 0;
    bool awake = false;
    void Awake() override { awake = true; }
    static void Describe(TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};
class Seeker : public Behaviour {
public:
    Marker* found = nullptr;
    // Starts as true, so a false can only come from a search that really found a marker whose
    // Awake had not run.
    bool foundWasAwake = true;
    void Awake() override {
        found = world().FindObjectOfType<Marker>();
        if (found) foundWasAwake = found->awake;
    }
};

// Keeps the order of the search result, so ElementsAre on the ids checks order as well as content.
// The pointers must not be null.
std::vector<int> Ids(const std::vector<Marker*>& ms) {
    std::vector<int> out;
    for (auto* m : ms) out.push_back(m->id);
    return out;
}

TEST_F(Objects, FindObjectOfTypeSearchesActiveObjectsInLoadAndHierarchyOrder) {
    // The types have to be registered before Load, which looks up the "type" names of the scene
    // text.
    types.add<Marker>("Marker");
    types.add<Seeker>("Seeker");
    // S stands first so that its Awake searches before the Awake of marker 1 has run. Marker 1
    // sits on a child, which tells a walk down the tree from one that visits all roots first.
    Load(R"({"scene": "First", "objects": [
      {"name": "S", "components": [{"type": "Seeker"}]},
      {"name": "A", "children": [{"name": "A1", "components": [{"type": "Marker", "id": 1}]}]},
      {"name": "B", "components": [{"type": "Marker", "id": 2}, {"type": "Marker", "id": 3}]},
      {"name": "Off", "active": false, "components": [{"type": "Marker", "id": 4}]}
    ]})");
    Load(R"({"scene": "Second", "objects": [{"name": "D", "components": [{"type": "Marker", "id": 5}]}]})",
         LoadMode::Additive);
    auto& seeker = Comp<Seeker>("S");
    ASSERT_NE(seeker.found, nullptr);
    EXPECT_EQ(seeker.found->id, 1);
    EXPECT_FALSE(seeker.foundWasAwake);

    EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 1);
    // Children come before the next root, so 1 precedes 2; components of one object keep their
    // order (2, 3); the scene loaded later follows with 5. Marker 4 is on an inactive object and
    // is left out.
    EXPECT_THAT(Ids(world.FindObjectsOfType<Marker>()), ElementsAre(1, 2, 3, 5));
    EXPECT_THAT(Ids(world.FindObjectsOfType<Marker>(true)), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(world.FindObjectOfType(*types.find("Marker"))->gameObject().name(), "A1");
    // Switches off only the parent of A1, which is enough to hide marker 1 from the plain search.
    Obj("A").SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 2);
    Obj("B").SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 5);
    // Passing true brings inactive objects back in, so marker 1 is first again.
    EXPECT_EQ(world.FindObjectOfType<Marker>(true)->id, 1);
}

TEST_F(Objects, InstantiateCopiesTheTreeAndRemapsReferencesInsideIt) {
    Load(R"({"objects": [
      {"name": "Outside", "components": [{"type": "Target"}]},
      {"name": "T", "tag": "Enemy", "layer": 3, "components": [{"type": "Fields", "count": 7, "enabled": false,
         "obj": {"ref": "T/C"}, "tr": {"ref": "Outside"}, "target": {"ref": "T/C"}, "many": [{"ref": "T"}, {"ref": "Outside"}],
         "pair": {"who": {"ref": "T/C"}},
         "onFire": [{"target": {"ref": "T/C"}, "component": "Target", "op": "Hit", "arg": 1},
                    {"target": {"ref": "Outside"}, "component": "Target", "op": "Hit", "arg": 2}]}],
       "children": [{"name": "C", "transform": {"position": [0, 1, 0]},
                     "components": [{"type": "Target"}, {"type": "Probe"}]},
                    {"name": "Off", "active": false}]}
    ]})");
    GameObject& original = Obj("T");
    // A listener added from code, unlike the two calls from the scene data, to show which of them
    // a copy takes over.
    original.GetComponent<Fields>()->onFire.AddListener([] {});
    journal().clear();
    GameObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "T(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    ASSERT_EQ(copy->children().size(), 2u);
    GameObject* c = copy->Find("C");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, original.Find("C"));
    EXPECT_EQ(c->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_FALSE(copy->Find("Off")->activeSelf());
    EXPECT_THAT(journal(), ElementsAre("C.Awake", "C.OnEnable"));  // the copy is live at once

    auto& f = *copy->GetComponent<Fields>();
    EXPECT_EQ(f.count, 7);
    EXPECT_FALSE(f.enabled());
    // References to objects inside the copied tree now point to their counterparts in the copy,
    // the root included; references to Outside still point to the same object.
    EXPECT_EQ(f.obj.get(), c);
    EXPECT_EQ(f.target.get(), c->GetComponent<Target>());
    EXPECT_EQ(f.tr.get(), &Obj("Outside").transform());
    EXPECT_EQ(f.many.at(0).get(), copy);
    EXPECT_EQ(f.many.at(1).get(), &Obj("Outside"));
    EXPECT_EQ(f.pair.who.get(), c);
    ASSERT_EQ(f.onFire.calls.size(), 2u);
    EXPECT_EQ(f.onFire.listenerCount(), 0u);  // code listeners stay with the original
    // The call with arg 1 must reach the copy's own C and the one with arg 2 the shared Outside.
    // The copy's root is named T(Clone), so the path T/C below still means the original, which
    // must have received nothing.
    f.onFire.Invoke();
    EXPECT_THAT(c->GetComponent<Target>()->calls, ElementsAre("Hit 1"));
    EXPECT_THAT(Comp<Target>("Outside").calls, ElementsAre("Hit 2"));
    EXPECT_TRUE(Comp<Target>("T/C").calls.empty());

    // Under a parent: local values kept; from an inactive template: inactive, not awake.
    original.transform().SetLocalPosition({3, 0, 0});
    GameObject* under = world.Instantiate(original, &Obj("Outside").transform());
    EXPECT_EQ(under->parent(), &Obj("Outside"));
    EXPECT_EQ(under->transform().localPosition(), Vec3(3, 0, 0));
    original.SetActive(false);
    journal().clear();
    GameObject* sleeping = world.Instantiate(original);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(journal().empty());
    // The Awake held back for the inactive copy runs now, on its first activation.
    sleeping->SetActive(true);
    EXPECT_THAT(journal(), ElementsAre("C.Awake", "C.OnEnable"));
}

TEST_F(Objects, TagsLayersAndPaths) {
    Load(R"({"scene": "One", "objects": [
      {"name": "Root", "children": [{"name": "Child", "tag": "Player", "active": false}, {"name": "Child2", "tag": "Player"}]}]})");
    Load(R"({"scene": "Two", "objects": [{"name": "Root", "children": [{"name": "Child"}]}]})", LoadMode::Additive);
    EXPECT_EQ(world.FindWithTag("Player"), &Obj("Root/Child2"));  // skips the inactive one
    EXPECT_TRUE(Obj("Root/Child2").CompareTag("Player"));
    EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);

    GameObject& go = Obj("Root");
    // Layers are clamped to 0..31: 40 becomes 31 and -1 becomes 0.
    for (auto [in, out] : {std::pair{7, 7}, {31, 31}, {40, 31}, {-1, 0}}) {
        go.SetLayer(in);
        EXPECT_EQ(go.layer(), out) << in;
    }

    // Both scenes have a Root/Child. Without a scene prefix the one loaded first wins; "Two:"
    // picks the other.
    GameObject* first = world.FindPath("Root/Child");
    GameObject* second = world.FindPath("Two:Root/Child");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, world.FindPath("One:Root/Child"));  // inactive objects are found by path
    EXPECT_EQ(first->scene()->name(), "One");
    EXPECT_EQ(second->scene()->name(), "Two");
    EXPECT_EQ(world.FindPath("Two:Root"), second->parent());
    EXPECT_EQ(first->path(), "Root/Child");
    // Child2 exists only in scene One, so a path with a scene prefix must not fall back to another
    // scene. A trailing slash and an empty path find nothing either.
    for (const char* missing : {"Three:Root", "Root/Nope", "Two:Root/Child2", "Nope", "Root/", ""})
        EXPECT_EQ(world.FindPath(missing), nullptr) << missing;
}

}  // namespace
}  // namespace coretest
