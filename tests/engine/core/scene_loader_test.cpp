// Scene files: every check before a scene goes live, references, values, prefabs.
#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using SceneLoading = CoreTest;

// Feeds one text with fourteen mistakes in sections, keys, types, values, calls and references,
// and expects all fourteen in one result. A scene loaded beforehand shows that a refused load
// leaves the world untouched.
TEST_F(SceneLoading, ReportsEveryErrorOfAFileAtOnceAndLoadsNothing) {
    Load(R"({"scene": "Before", "objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})");
    // Drops whatever the first load wrote, so the empty-journal check below speaks only about the
    // failed load.
    journal().clear();
    // Correct parts are mixed in on purpose: the Probe, the fourth call (Hit with 1) and the
    // reference to A must add no error of their own.
    LoadResult r = world.scenes().LoadSceneFromText(R"({"weather": {}, "objects": [
      {"name": "A", "colour": 1, "components": [
        {"type": "Probe"},
        {"type": "Nope"},
        {"type": "Fields", "nope": 1, "count": "three", "hits": 3, "target": {"ref": "missing"},
         "onFire": [{"target": {"ref": "A"}, "component": "Target", "op": "Jump"},
                    {"target": {"ref": "B"}, "component": "Target", "op": "Hit", "arg": "x"},
                    {"target": {"ref": "B"}, "component": "Target", "op": "SetMood", "arg": "Angry"},
                    {"target": {"ref": "B"}, "component": "Target", "op": "Hit", "arg": 1}]}]},
      {"name": "B", "layer": 40, "transform": {"position": [1, 2]},
       "components": [{"type": "Target"}, {"type": "Fields", "mood": "Sad", "many": [{"ref": "A"}, {"ref": "Gone"}]}]}
    ]})", "t.json");
    EXPECT_FALSE(r);
    struct Expect { const char* path; const char* reason; };
    // Paths count from zero and follow the file, not what could be built: Fields is components/2
    // because the unknown "Nope" before it still takes up index 1.
    const Expect expected[] = {
        {"/weather", "unknown scene section \"weather\""},
        {"/objects/0/colour", "unknown object key \"colour\""},
        {"/objects/0/components/1/type", "unknown component type \"Nope\""},
        {"/objects/0/components/2/nope", "unknown field \"nope\" of Fields"},
        {"/objects/0/components/2/count", "expected an integer, found a text"},
        {"/objects/0/components/2/hits", "Fields.hits is state, not set from scene data"},
        {"/objects/0/components/2/target", "unresolved reference \"missing\""},
        {"/objects/0/components/2/onFire/0/op", "unknown operation \"Jump\" on Target"},
        {"/objects/0/components/2/onFire/1/arg", "Target.Hit takes an integer, found a text"},
        {"/objects/0/components/2/onFire/2/arg", "unknown Mood member \"Angry\""},
        {"/objects/1/layer", "a layer is 0 to 31"},
        {"/objects/1/transform/position", "expected an array of 3 numbers"},
        {"/objects/1/components/1/mood", "unknown Mood member \"Sad\""},
        {"/objects/1/components/1/many/1", "unresolved reference \"Gone\""},
    };
    // Contains leaves the order open, so this test does not tie down which check runs first.
    for (const auto& e : expected)
        EXPECT_THAT(r.errors, ::testing::Contains(HasSubstr(std::string("t.json: ") + e.path + ": " + e.reason)))
            << Join(r.errors);
    // Together with the loop above this rules out extra messages: a follow-on error caused by one
    // of the mistakes would push the count past fourteen.
    EXPECT_EQ(r.errors.size(), std::size(expected)) << Join(r.errors);
    // Nothing of it went live; the loaded scenes are as they were.
    EXPECT_THAT(journal(), IsEmpty());
    // Must stop the test on failure, since the next line indexes the first loaded scene.
    ASSERT_EQ(world.scenes().loaded().size(), 1u);
    EXPECT_EQ(world.scenes().loaded()[0]->name(), "Before");
    EXPECT_NE(world.FindPath("Old"), nullptr);
    EXPECT_EQ(world.FindPath("A"), nullptr);
}

// Three calls with one mistake each: call 0 names an object that has only Fields, call 1 has no
// target, and call 2 leaves out the argument that Hit requires.
TEST_F(SceneLoading, ACallTargetWithoutTheComponentIsAnError) {
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [
      {"name": "A", "components": [{"type": "Fields",
        "onFire": [{"target": {"ref": "A"}, "component": "Target", "op": "Hit", "arg": 1},
                   {"component": "Target", "op": "Hit", "arg": 1},
                   {"target": {"ref": "A"}, "component": "Target", "op": "Hit"}]}]}]})", "t.json");
    EXPECT_FALSE(r);
    // The order is part of the check. Call 0 is first in the file but last here, because whether
    // the target has the component is reported after the errors in how the calls are written.
    EXPECT_THAT(r.errors, ElementsAre(HasSubstr("/onFire/1/target: a call needs \"target\""),
                                      HasSubstr("/onFire/2/arg: Target.Hit needs an argument (int)"),
                                      HasSubstr("/onFire/0/target: object \"A\" has no Target component")))
        << Join(r.errors);
}

// A reference starts with an id or a root's name and may go on down through child names. The type
// of the field, or a "component" key, then decides what on that object it points to.
TEST_F(SceneLoading, ReferencesByIdPathAndComponent) {
    // "r/Child/Leaf" and "t/Sub" start at an id, "Root/Child" at a name. Root refers to Other,
    // which comes later in the file, so references cannot depend on the order of objects.
    Load(R"({"objects": [
      {"name": "Root", "id": "r", "components": [{"type": "Fields",
         "obj": {"ref": "r/Child/Leaf"},
         "tr": {"ref": "Other"},
         "target": {"ref": "t"},
         "anyTarget": {"ref": "Other", "component": "Target"},
         "many": [{"ref": "r"}, null, {"ref": "Root/Child"}],
         "pair": {"a": 1, "who": {"ref": "t/Sub"}}}],
       "children": [{"name": "Child", "children": [{"name": "Leaf"}]}]},
      {"name": "Other", "id": "t", "components": [{"type": "Target"}], "children": [{"name": "Sub"}]}
    ]})");
    auto& f = Comp<Fields>("Root");
    EXPECT_EQ(f.obj.get(), &Obj("Root/Child/Leaf"));
    // The reference names only an object; the field gets that object's transform.
    EXPECT_EQ(f.tr.get(), &Obj("Other").transform());
    // Here "t" is the id of Other, and the field picks out its Target component without a
    // "component" key.
    EXPECT_EQ(f.target.get(), &Comp<Target>("Other"));
    EXPECT_EQ(f.anyTarget.get(), &Comp<Target>("Other"));
    // The null entry keeps its place in the list, so the third reference stays at index 2. The
    // assertion also guards the indexing below.
    ASSERT_EQ(f.many.size(), 3u);
    EXPECT_EQ(f.many[0].get(), &Obj("Root"));
    EXPECT_EQ(f.many[1].get(), nullptr);
    EXPECT_EQ(f.many[2].get(), &Obj("Root/Child"));
    // References nested in a record are resolved too, not just those directly on a component.
    EXPECT_EQ(f.pair.who.get(), &Obj("Other/Sub"));

    // A component reference to a type the object lacks is an error, not a silent null.
    LoadResult bad = world.scenes().LoadSceneFromText(
        R"({"objects": [{"name": "X", "components": [{"type": "Fields", "target": {"ref": "X"},
            "anyTarget": {"ref": "X", "component": "Target"}}]}]})", "t.json");
    // Exactly these two errors, in either order.
    EXPECT_THAT(bad.errors, ::testing::UnorderedElementsAre(HasSubstr("/target: object \"X\" has no Target component"),
                                        HasSubstr("/anyTarget: object \"X\" has no Target component")));
}

// Reads one value of each kind and compares what arrives in the component. V uses the usual
// spellings; N gives its enum as a number and its rotation as four numbers.
TEST_F(SceneLoading, ValuesEnumsRecordsAndRotations) {
    Load(R"({"scene": "Values", "objects": [
      // comments are allowed
      {"name": "V", "tag": "Player", "layer": 7,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Fields", /* inline too */ "count": 4, "speed": 1.5, "flag": true, "text": "hi",
         "offset": [1, 0, -1], "turn": [90, 0, 0], "tint": [0.5, 0.25, 1], "mood": "Scared",
         "pairs": [{"a": 1, "b": "x"}, {"a": 2}], "pair": {"b": "solo"}}]},
      {"name": "N", "components": [{"type": "Fields", "mood": 0, "turn": [0, 0, 0.7071068, 0.7071068]}]}
    ]})");
    EXPECT_NE(world.scenes().Find("Values"), nullptr);
    GameObject& v = Obj("V");
    EXPECT_EQ(v.tag(), "Player");
    EXPECT_EQ(v.layer(), 7);
    // Three rotation numbers are Euler angles in degrees: 90 about y turns forward (+z) to +x.
    // Comparing by distance allows for the rounding of sine and cosine.
    EXPECT_NEAR(glm::distance(v.transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(v.transform().localScale(), Vec3(2));
    auto& f = Comp<Fields>("V");
    EXPECT_EQ(f.count, 4);
    EXPECT_FLOAT_EQ(f.speed, 1.5f);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.text, "hi");
    EXPECT_EQ(f.offset, Vec3(1, 0, -1));
    // 90 degrees about x tips forward (+z) down to -y.
    EXPECT_NEAR(glm::distance(f.turn * math::kForward, Vec3(0, -1, 0)), 0, 1e-5);
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(f.tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(f.mood, Mood::Scared);
    ASSERT_EQ(f.pairs.size(), 2u);
    EXPECT_EQ(f.pairs[0].a, 1);
    EXPECT_EQ(f.pairs[0].b, "x");
    EXPECT_EQ(f.pairs[1].a, 2);
    EXPECT_EQ(f.pair.b, "solo");
    auto& n = Comp<Fields>("N");
    // N gave 0, so an enum can be set by its number as well as by name.
    EXPECT_EQ(n.mood, Mood::Calm);
    // [x, y, z, w]: 90 degrees about z.
    EXPECT_NEAR(glm::distance(n.turn * math::kRight, Vec3(0, 1, 0)), 0, 1e-5);

    // Dumps write enums by name and rotations as Euler angles.
    const FieldInfo* mood = types.of<Fields>()->FindField("mood");
    // Writing goes through the field's type information, with the component passed as a plain
    // pointer, so the field must come from the same type as the object.
    EXPECT_EQ(mood->write(&f, types), "Scared");
    const FieldInfo* turn = types.of<Fields>()->FindField("turn");
    const json e = turn->write(&f, types);
    EXPECT_NEAR(e[0].get<float>(), 90, 1e-3);
}

// Counting starts at 1: in the third line the first comma after "A" is column 17, and the second,
// which is the mistake, is column 18. Parsing stops there, hence a single error.
TEST_F(SceneLoading, ASyntaxErrorNamesLineAndColumn) {
    LoadResult r = world.scenes().LoadSceneFromText("{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}", "t.json");
    EXPECT_FALSE(r);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_THAT(r.errors[0], HasSubstr("t.json: line 3, column 18"));
    EXPECT_TRUE(world.scenes().loaded().empty());
}

// Values of the wrong type or beyond the range of their field must come back as errors with a
// place and a reason, never as an exception or a silently changed number.
TEST_F(SceneLoading, BadValuesAreErrorsNotCrashes) {
    struct Case { const char* components; const char* where; const char* why; };
    // The integer limits are those of 32 bits, so 3000000000 is over 2147483647. 4294967298 is
    // 2^32 + 2 and would turn into 2 if merely cut to 32 bits; likewise 4294967296 would turn into
    // 0. 1e400 is beyond even a double, whose largest value is about 1.8e308.
    const Case cases[] = {
        {R"({"type": "Fields", "target": {"ref": "A", "component": 7}})", "/objects/0/components/0/target",
         "\"component\" must be a type name"},
        {R"({"type": "Fields", "onFire": [{"target": {"ref": "A"}, "component": "Target", "op": "Take",
            "arg": {"ref": "A", "component": false}}]}, {"type": "Target"})",
         "/objects/0/components/0/onFire/0/arg", "\"component\" must be a type name"},
        {R"({"type": "Fields", "count": 3000000000})", "/objects/0/components/0/count", "out of range"},
        {R"({"type": "Fields", "count": -3000000000})", "/objects/0/components/0/count", "out of range"},
        {R"({"type": "Fields", "count": 1e20})", "/objects/0/components/0/count", "out of range"},
        {R"({"type": "Fields", "count": 2.5})", "/objects/0/components/0/count", "expected an integer"},
        {R"({"type": "Fields", "mood": 4294967298})", "/objects/0/components/0/mood", "out of range"},
        {R"({"type": "Fields", "onFire": [{"target": {"ref": "A"}, "component": "Target", "op": "Hit",
            "arg": 4294967296}]}, {"type": "Target"})", "/objects/0/components/0/onFire/0/arg", "out of range"},
        {R"({"type": "Fields", "speed": 1e400})", "/objects/0/components/0/speed", "the number 1e400 is too large (line 1, column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        // The fragment becomes the component list of an object named "A", which is why the cases
        // can refer to "A". Those with an otherwise valid call add a Target, so that the argument
        // is the only mistake.
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [)") + c.components + "]}]}";
        LoadResult r;
        EXPECT_NO_THROW(r = world.scenes().LoadSceneFromText(text, "t.json"));
        EXPECT_FALSE(r);
        EXPECT_THAT(r.errors, ::testing::Contains(HasSubstr(std::string(c.where) + ": ")));
        EXPECT_THAT(r.errors, ::testing::Contains(HasSubstr(c.why))) << Join(r.errors);
    }
    // Whole integers written as decimals are fine.
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Fields", "count": 2.0}]}]})");
    // 2.0 has no fractional part and is accepted, while 2.5 in the table above is refused.
    EXPECT_EQ(Comp<Fields>("A").count, 2);
}

// Many roots: every id and name is found, a name given twice finds its first object, an id given
// twice is an error, and an id wins over a root of that name.
TEST_F(SceneLoading, ReferencesAmongManyRootsFindTheFirstOfAName) {
    // Names repeat after n / 2 = 150, so R0 to R149 occur twice, at roots k and k + 150, while the
    // ids id0 to id299 are unique.
    constexpr int n = 300;
    // Root i points to id (i * 7 + 3) % 300 and to name R((i * 11) % 150). For i = 100 that is
    // id103 and R50. As 7 shares no factor with 300, nor 11 with 150, each id is looked up once
    // and each name twice.
    auto scene = [](const std::string& extra) {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < n; ++i) {
            s += "{\"name\": \"R" + std::to_string(i % (n / 2)) + "\", \"id\": \"id" + std::to_string(i) +
                 "\", \"components\": [{\"type\": \"Fields\", \"obj\": {\"ref\": \"id" + std::to_string((i * 7 + 3) % n) +
                 "\"}, \"tr\": {\"ref\": \"R" + std::to_string((i * 11) % (n / 2)) + "\"}}]},";
        }
        // Adds root 300, whose name is "id5", and root 301, which refers to "id5". Anything in
        // extra therefore starts at index 302.
        return s + R"({"name": "id5"}, {"name": "Last", "components": [{"type": "Fields", "obj": {"ref": "id5"}}]})" +
               extra + "]}";
    };
    Scene* loaded = Load(scene(""));
    ASSERT_TRUE(loaded);
    const auto& roots = loaded->roots();
    for (int i = 0; i < n; ++i) {
        const Fields* f = roots[size_t(i)]->GetComponent<Fields>();
        // Stops at the first unresolved reference, because the lines below dereference both.
        ASSERT_TRUE(f && f->obj && f->tr) << i;
        EXPECT_EQ(f->obj.get(), roots[size_t((i * 7 + 3) % n)].get()) << i;
        // The expected index is always below 150, the first of the two roots sharing the name: R50
        // must be root 50, not root 200.
        EXPECT_EQ(&f->tr->gameObject(), roots[size_t((i * 11) % (n / 2))].get()) << i;
    }
    // Root 5 has the id "id5" and root 300 only the name, so the id must win.
    EXPECT_EQ(roots.back()->GetComponent<Fields>()->obj.get(), roots[5].get());

    // "id17" already belongs to root 17, and names end at R149, so "R150" matches nothing. The
    // repeated names must add no error, since exactly two are expected.
    LoadResult r = world.scenes().LoadSceneFromText(
        scene(R"(, {"name": "Again", "id": "id17"}, {"name": "Lost", "components": [{"type": "Fields", "obj": {"ref": "R150"}}]})"),
        "t.json");
    EXPECT_THAT(r.errors, ElementsAre(HasSubstr("/objects/302/id: id \"id17\" is used twice"),
                                      HasSubstr("/objects/303/components/0/obj: unresolved reference \"R150\"")))
        << Join(r.errors);
}

// Writes a door prefab to a temporary folder and points the scene loader at it, so tests can name
// it as "prefabs/door.json".
class Prefabs : public CoreTest {
protected:
    Prefabs() {
        // The door refers to itself in three ways: by the ids "handle" and "root", and by the path
        // "Door/Handle", which starts with its own name. The counts 1 and 5 differ so that a test
        // can tell which object an override reached.
        dir.Write("prefabs/door.json", R"({
          // a door with a handle; "root" and "handle" are ids of this prefab only
          "name": "Door", "id": "root", "tag": "Door", "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0]},
          "components": [{"type": "Fields", "count": 1, "text": "closed", "obj": {"ref": "handle"},
                          "tr": {"ref": "root"}, "onFire": [{"target": {"ref": "Door/Handle"}, "component": "Target",
                                                           "op": "Hit", "arg": 1}]}],
          "children": [{"name": "Handle", "id": "handle", "components": [{"type": "Target"}, {"type": "Fields", "count": 5}]}]
        })");
        // Prefab paths in a scene are taken relative to this folder.
        world.scenes().SetFolder(dir.path());
    }
    TempDir dir;
};

// Places the door twice, once renamed with overrides and once as it is, and checks that neither
// affects the other. The ids "root" and "handle" then exist twice in the scene without clashing.
TEST_F(Prefabs, InstancesTakeOverridesAndKeepTheirIdsToThemselves) {
    // Keys under "set" name a component on the prefab's root ("Fields") or go through a child
    // first ("Handle/Fields").
    Load(R"({"objects": [
      {"prefab": "prefabs/door.json", "name": "KitchenDoor", "id": "kitchen",
       "transform": {"position": [5, 0, 0]},
       "set": {"Fields": {"count": 7}, "Handle/Fields": {"count": 9}}},
      {"prefab": "prefabs/door.json"},
      {"name": "User", "components": [{"type": "Fields", "obj": {"ref": "kitchen"},
                                       "many": [{"ref": "KitchenDoor/Handle"}, {"ref": "Door"}]}]}
    ]})");
    GameObject& kitchen = Obj("KitchenDoor");
    GameObject& plain = Obj("Door");
    auto& k = *kitchen.GetComponent<Fields>();
    auto& p = *plain.GetComponent<Fields>();
    EXPECT_EQ(k.count, 7);
    // Only count was overridden; the other fields of the same component keep the prefab's values.
    EXPECT_EQ(k.text, "closed");
    EXPECT_EQ(Comp<Fields>("KitchenDoor/Handle").count, 9);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(Comp<Fields>("Door/Handle").count, 5);
    EXPECT_EQ(kitchen.tag(), "Door");
    // Transform overrides replace only the keys given.
    EXPECT_EQ(kitchen.transform().position(), Vec3(5, 0, 0));
    // The scene gave only a position, so the prefab's 90 degree turn about y remains and forward
    // is still +x.
    EXPECT_NEAR(glm::distance(kitchen.transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(plain.transform().position(), Vec3(0, 1, 0));
    // Ids inside the prefab resolve within each instance, even one renamed and given an id.
    EXPECT_EQ(k.obj.get(), &Obj("KitchenDoor/Handle"));
    EXPECT_EQ(k.tr.get(), &kitchen.transform());
    EXPECT_EQ(p.obj.get(), &Obj("Door/Handle"));
    EXPECT_EQ(p.tr.get(), &plain.transform());
    EXPECT_EQ(p.onFire.calls.at(0).target.get(), &Obj("Door/Handle"));
    EXPECT_EQ(k.onFire.calls.at(0).target.get(), &Obj("KitchenDoor/Handle"));  // "Door/Handle" inside the prefab
    // The scene reaches an instance by its id and by path.
    auto& u = Comp<Fields>("User");
    EXPECT_EQ(u.obj.get(), &kitchen);
    EXPECT_EQ(u.many.at(0).get(), &Obj("KitchenDoor/Handle"));
    // The first instance was renamed, so "Door" can only mean the second.
    EXPECT_EQ(u.many.at(1).get(), &plain);
}

TEST_F(Prefabs, BadPrefabsAreReportedWithTheirPlace) {
    dir.Write("secret.json", R"({"name": "Secret"})");
    dir.Write("prefabs/broken.json", R"({"name": "B", "components": [{"type": "Fields", "count": "x"}]})");
    // The second path starts inside the folder but goes up twice after one step down, so it ends
    // outside. The third is absolute.
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [
      {"prefab": "../secret.json"},
      {"prefab": "prefabs/../../secret.json"},
      {"prefab": "/etc/passwd"},
      {"prefab": "prefabs/missing.json"},
      {"prefab": "prefabs/door.json", "set": {"Probe": {"x": 1}, "Knob/Fields": {"count": 1}}},
      {"prefab": "prefabs/broken.json"}
    ]})", "t.json");
    EXPECT_FALSE(r);
    // Checks the order too. For object 4, "Knob/Fields" comes before "Probe" although the scene
    // lists them the other way round: the entries of "set" are visited in key order. The mistake
    // within broken.json is placed by the instance's position in the scene, /objects/5.
    EXPECT_THAT(r.errors,
                ElementsAre(HasSubstr("t.json: /objects/0/prefab: prefab path \"../secret.json\" must stay inside"),
                            HasSubstr("t.json: /objects/1/prefab: prefab path \"prefabs/../../secret.json\" must stay"),
                            HasSubstr("t.json: /objects/2/prefab: prefab path \"/etc/passwd\" must stay"),
                            HasSubstr("t.json: /objects/3/prefab: prefab prefabs/missing.json cannot be read"),
                            HasSubstr("t.json: /objects/4/set/Knob/Fields: the prefab has no child \"Knob\""),
                            HasSubstr("t.json: /objects/4/set/Probe: the prefab object has no Probe component"),
                            HasSubstr("t.json: /objects/5/components/0/count: expected an integer")))
        << Join(r.errors);
}

// Overrides are matched against component types and child names, so the search has to get past a
// type and a name that are numbers.
TEST_F(Prefabs, BadlyTypedPrefabContentIsAnErrorNotACrash) {
    // The number 5 stands where the search for "Fields" expects a type, and the child named 6
    // comes before "Kid", so both are met on the way.
    dir.Write("prefabs/odd.json", R"({"name": "Odd", "components": [{"type": 5}],
                                      "children": [{"name": 6}, {"name": "Kid", "components": [{"type": "Fields"}]}]})");
    LoadResult r;
    EXPECT_NO_THROW(r = world.scenes().LoadSceneFromText(
                        R"({"objects": [{"prefab": "prefabs/odd.json", "set": {"Fields": {"count": 1}, "Kid/Fields": {"count": 2}}}]})",
                        "t.json"));
    EXPECT_FALSE(r);
    // The only component on the root has the type 5, so the override finds no Fields there and is
    // itself reported, next to the errors for the prefab's content.
    EXPECT_THAT(r.errors, ::testing::Contains(HasSubstr("/objects/0/set/Fields: the prefab object has no Fields component")))
        << Join(r.errors);
    EXPECT_THAT(r.errors, ::testing::Contains(HasSubstr("/objects/0/components/0: a component is")));
    EXPECT_THAT(r.errors, ::testing::Contains(HasSubstr("/objects/0/children/0/name: expected a text")));
}

}  // namespace
}  // namespace coretest
