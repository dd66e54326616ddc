// Hostile scene files: every limit of the loader gives an error with its place, never a crash,
// a hang or a process that eats the machine.
#include "core_test_support.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"

namespace coretest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Wraps the value 1 in depth pairs of open and close: Nested(2) gives [[1]], and with {"a": as
// open it gives nested objects.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

using SceneLimits = CoreTest;

TEST_F(SceneLimits, DeepNestingAnywhereIsRefusedWithItsLine) {
    const std::string deep = Nested(100000);
    const std::string deepObjects = Nested(100000, "{\"a\":", "}");
    // Built by hand because a child level opens two brackets, the array and the object in it, so
    // 50000 levels nest about 100000 deep.
    std::string deepChildren = R"({"name": "A")";
    for (int i = 0; i < 50000; ++i) deepChildren += R"(, "children": [{"name": "A")";
    for (int i = 0; i < 50000; ++i) deepChildren += "}]";
    deepChildren += "}";
    // The same depth in four places: under an object key, in a component field, through children
    // and in a top-level section. The limit has to hold for the text as a whole, before the
    // meaning of the keys matters.
    const std::string cases[] = {
        R"({"objects": [{"name": "A", "comment": )" + deep + "}]}",
        R"({"objects": [{"name": "A", "components": [{"type": "Fields", "pairs": )" + deepObjects + "}]}]}",
        R"({"objects": [)" + deepChildren + "]}",
        R"({"sprites": )" + deep + "}",
    };
    for (const auto& text : cases) {
        LoadResult r = world.scenes().LoadSceneFromText(text, "t.json");
        EXPECT_FALSE(r);
        EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: line 1, column "))) << Join(r.errors);
        EXPECT_THAT(r.errors, Contains(HasSubstr("nested deeper than 256 levels"))) << Join(r.errors);
    }
    // Objects may nest 64 deep; one more is an error at its place.
    std::string objects = R"({"name": "A")";
    // The loop starts at 1 because the outermost object is already open, which gives 65 levels.
    // With their arrays and the scene around them they nest 131 brackets deep, below the 256
    // limit, so the object limit is what gets hit.
    for (int i = 1; i < 65; ++i) objects += R"(, "children": [{"name": "A")";
    for (int i = 1; i < 65; ++i) objects += "}]";
    objects += "}";
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [)" + objects + "]}", "t.json");
    EXPECT_THAT(r.errors, Contains(HasSubstr("/children/0: objects nested deeper than 64 levels"))) << Join(r.errors);
}

TEST_F(SceneLimits, NumbersAndMembersOutOfRangeAreErrorsWithTheirPath) {
    // fields is pasted into a Fields component, where is the path below that component, and why is
    // how the reason begins.
    struct Case {
        const char* fields;
        const char* where;
        const char* why;
    };
    const Case cases[] = {
        {R"("speed": 1e39)", "/speed", "expected a number from -3.4e38 to 3.4e38, found 1e+39"},
        {R"("speed": -1e39)", "/speed", "expected a number from -3.4e38 to 3.4e38, found -1e+39"},
        {R"("offset": [0, 1e39, 0])", "/offset/1", "expected a number from -3.4e38"},
        {R"("tint": [1, 1, 1e300])", "/tint/2", "expected a number from -3.4e38"},
        {R"("turn": [0, 0, 1e39])", "/turn/2", "expected a number from -3.4e38"},
        {R"("onValue": [{"target": {"ref": "A"}, "component": "Target", "op": "SetValue", "arg": 1e39}])",
         "/onValue/0/arg", "Target.SetValue takes a number: expected a number from -3.4e38"},
        {R"("mood": 1)", "/mood", "1 is no Mood member (members are 0, 2)"},
        {R"("mood": -7)", "/mood", "-7 is no Mood member"},
        {R"("onFire": [{"target": {"ref": "A"}, "component": "Target", "op": "SetMood", "arg": 5}])", "/onFire/0/arg",
         "5 is no Mood member"},
        {R"("speed": 1e400)", "/speed", "the number 1e400 is too large (line 1, column"},
        {R"("pair": {"a": 1, "b": "x", "a": 2})", "/pair/a",
         "key \"a\" is written twice in one object (line 1, column"},
        {R"("text": "x", "t\u0065xt": "y")", "/text", "key \"text\" is written twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Target comes first so the calls on A find their component. That puts Fields at index 1,
        // the index in the expected path.
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Target"}, )"
                                             R"({"type": "Fields", )") +
                                 c.fields + "}]}]}";
        LoadResult r = world.scenes().LoadSceneFromText(text, "t.json");
        EXPECT_FALSE(r);
        EXPECT_THAT(r.errors,
                    Contains(HasSubstr(std::string("t.json: /objects/0/components/1") + c.where + ": " + c.why)))
            << Join(r.errors);
    }
    // The largest float and the named members still read.
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Fields", "speed": 3.4e38, "mood": 2}]}]})");
    // The number 2 names Mood::Scared, and the component exists only if 3.4e38 was accepted beside
    // it.
    EXPECT_EQ(Comp<Fields>("A").mood, Mood::Scared);
}

TEST_F(SceneLimits, DuplicateKeysAtTheTopAndInObjectsAreErrors) {
    // A plain JSON parse would quietly keep one of the two values, so part of the file would be
    // lost without notice.
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [], "objects": []})", "t.json");
    EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: /objects: key \"objects\" is written twice"))) << Join(r.errors);
    // The path counts array elements, so the repeated key is placed in the second object and not
    // just somewhere in the file.
    r = world.scenes().LoadSceneFromText(R"({"objects": [{"name": "A"}, {"name": "B", "name": "C"}]})", "t.json");
    EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: /objects/1/name: key \"name\" is written twice")))
        << Join(r.errors);
}

class PrefabLimits : public CoreTest {
protected:
    // The folder is created before this body runs, since members are initialized first. Prefab
    // paths in the tests are relative to it.
    PrefabLimits() { world.scenes().SetFolder(dir.path()); }
    TempDir dir;
};

TEST_F(PrefabLimits, APrefabHoldingItselfTwiceStopsAtTheInstanceCap) {
    // Each instance holds two more, so a full expansion would double at every level without end.
    // The read goes down the first child each time and meets the depth limit of 64 long before
    // 10000 instances exist.
    dir.Write("prefabs/twice.json",
              R"({"name": "T", "children": [{"prefab": "prefabs/twice.json"}, {"prefab": "prefabs/twice.json"}]})");
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [{"prefab": "prefabs/twice.json"}]})", "t.json");
    EXPECT_FALSE(r);
    // The first limit reached ends the read: one error, not one per instance left.
    ASSERT_EQ(r.errors.size(), 1u) << Join(r.errors);
    EXPECT_THAT(r.errors[0], HasSubstr("t.json: /objects/0/children/0/children/0"));
    EXPECT_THAT(r.errors[0], HasSubstr("objects nested deeper than 64 levels (or a prefab includes itself)"));
    // A few levels of wide fan-out (200 x 200 instances) stop at the instance cap.
    auto fan = [](const char* child) {
        // Builds a prefab with 200 children that are all instances of the given one.
        std::string s = R"({"name": "F", "children": [)";
        for (int i = 0; i < 200; ++i) s += std::string(i ? ", " : "") + R"({"prefab": ")" + child + "\"}";
        return s + "]}";
    };
    dir.Write("prefabs/leaf.json", R"({"name": "L"})");
    dir.Write("prefabs/middle.json", fan("prefabs/leaf.json"));
    // Only three prefabs deep, but 1 + 200 + 200 x 200 = 40201 instances, so the depth limit
    // cannot stop it and the cap must.
    dir.Write("prefabs/top.json", fan("prefabs/middle.json"));
    r = world.scenes().LoadSceneFromText(R"({"objects": [{"prefab": "prefabs/top.json"}]})", "t.json");
    ASSERT_EQ(r.errors.size(), 1u) << Join(r.errors);
    EXPECT_THAT(r.errors[0], HasSubstr("more than 10000 prefab instances in one scene"));
}

TEST_F(PrefabLimits, PrefabsThatAreNotPlainFilesAreRefusedAtTheirPath) {
    std::filesystem::create_directories(dir.path() / "prefabs" / "folder.json");
    // A link to a device that yields bytes without end: reading until end of file would hang, so
    // the kind of file has to be checked first.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "prefabs" / "endless.json");
    // One byte over the limit. The content is blank, so size is the ground for refusal and not
    // syntax.
    dir.Write("prefabs/huge.json", std::string(SceneLoader::kMaxFileBytes + 1, ' '));
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [
      {"prefab": "prefabs/folder.json"}, {"prefab": "prefabs/endless.json"}, {"prefab": "prefabs/huge.json"}]})",
                                                    "t.json");
    EXPECT_FALSE(r);
    // Unlike the nesting and instance limits, an unreadable prefab does not end the load: all
    // three are reported from one call.
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/0/prefab: prefab prefabs/folder.json is a folder, not a file")));
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/1/prefab: prefab prefabs/endless.json is not a regular file")));
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/2/prefab: prefab prefabs/huge.json is larger than 32 MB")))
        << Join(r.errors);
    // A prefab that failed is reported at every use without being read again.
    dir.Write("prefabs/broken.json", R"({"name": "B", "components": [)");
    // Uses each failed prefab twice in one scene. The oversized one repeats its reason at the
    // second use, while the broken one gives its details at the first and a short note at the
    // second.
    r = world.scenes().LoadSceneFromText(R"({"objects": [
      {"prefab": "prefabs/huge.json"}, {"prefab": "prefabs/huge.json"}, {"prefab": "prefabs/broken.json"},
      {"prefab": "prefabs/broken.json"}]})",
                                         "t.json");
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/1/prefab: prefab prefabs/huge.json is larger than 32 MB")));
    EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: /objects/2/prefab: in prefab prefabs/broken.json: ")));
    EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: /objects/3/prefab: prefab prefabs/broken.json has errors")))
        << Join(r.errors);
}

TEST_F(PrefabLimits, AScenePathThatIsNotAPlainFileIsRefused) {
    std::filesystem::create_directories(dir.path() / "Folder.json");
    std::filesystem::create_symlink("/dev/zero", dir.path() / "Endless.json");
    // LoadScene takes the name without its extension and looks in the scene folder. The error
    // starts with the file name, as there is no place inside a file to point to.
    EXPECT_THAT(world.scenes().LoadScene("Folder").errors, Contains(HasSubstr("Folder.json: is a folder, not a file")));
    EXPECT_THAT(world.scenes().LoadScene("Endless").errors, Contains(HasSubstr("Endless.json: is not a regular file")));
}

TEST(JsonText, ReadsOnlyBoundedRegularFiles) {
    TempDir dir;
    std::string text, why;
    const auto small = dir.Write("small.json", "{\"a\": 1}");
    // The text is 8 bytes long, so it fits a limit of 100 and fails one of 4 below.
    EXPECT_TRUE(ReadTextFile(small, 100, text, why)) << why;
    EXPECT_EQ(text, "{\"a\": 1}");
    EXPECT_FALSE(ReadTextFile(small, 4, text, why));
    // The reason is a bare phrase without the file name, so a caller can put its own path or
    // prefab name in front.
    EXPECT_EQ(why, "is larger than 4 bytes");
    EXPECT_FALSE(ReadTextFile(dir.path() / "none.json", 100, text, why));
    EXPECT_THAT(why, HasSubstr("cannot be read (No such file"));
    // Comments are allowed only when asked for; strings hide brackets and slashes.
    nlohmann::json out;
    std::vector<std::string> errors;
    // The brackets in the string must not count as nesting, nor its slashes start a comment that
    // swallows the rest of the line. The real comment after it passes under the default limits.
    EXPECT_TRUE(ParseJsonText(R"({"a": "[[[{//", /* x */ "b": [1, 2]})", "t.json", out, errors)) << Join(errors);
    JsonLimits strict;
    // The limits are passed per call, so turning comments off here does not affect other parses.
    strict.comments = false;
    EXPECT_FALSE(ParseJsonText(R"({"a": 1 /* x */})", "t.json", out, errors, strict));
}

}  // namespace
}  // namespace coretest
