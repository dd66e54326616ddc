// Hostile scene files: every limit of the loader gives an error with its place, never a crash,
// a hang or a process that eats the machine.
#include "core_test_support.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"

namespace coretest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Feeds the scene loader and the JSON reader with texts and files that break their limits, and
// compares the engine's one-pass reading with a plain parse. Nested and a few loops build inputs
// too big to write out; the tests load them and check that the error gives its place and reason.
// The prefab tests first write files into a temporary folder that the loader resolves paths
// against. Two comparing helpers parse a text with the engine's reader and with nlohmann's and
// walk both trees, and the last test makes the same comparison for whole scenes.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

using SceneLimits = CoreTest;

TEST_F(SceneLimits, DeepNestingAnywhereIsRefusedWithItsLine) {
    // 100000 levels are far past the limit of 256, and enough that a parser calling itself once
    // per level could run out of stack.
    const std::string deep = Nested(100000);
    const std::string deepObjects = Nested(100000, "{\"a\":", "}");
    std::string deepChildren = R"({"name": "A")";
    // Each round opens an array and an object, so 50000 rounds give 100000 levels of JSON, like
    // the other inputs. That is why the limit on the text answers here and not the one on objects.
    for (int i = 0; i < 50000; ++i) deepChildren += R"(, "children": [{"name": "A")";
    for (int i = 0; i < 50000; ++i) deepChildren += "}]";
    deepChildren += "}";
    // The depth is placed under a key of an object, in a component's field, in the tree of
    // children and beside "objects" at the top, so the limit must hold whichever part is being
    // read.
    const std::string cases[] = {
        R"({"objects": [{"name": "A", "comment": )" + deep + "}]}",
        R"({"objects": [{"name": "A", "components": [{"type": "Fields", "pairs": )" + deepObjects + "}]}]}",
        R"({"objects": [)" + deepChildren + "]}",
        R"({"sprites": )" + deep + "}",
    };
    for (const auto& text : cases) {
        LoadResult r = world.scenes().LoadSceneFromText(text, "t.json");
        EXPECT_FALSE(r);
        // None of these texts holds a newline, so the line is 1 however far along the fault lies.
        EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: line 1, column "))) << Join(r.errors);
        EXPECT_THAT(r.errors, Contains(HasSubstr("nested deeper than 256 levels"))) << Join(r.errors);
    }
    // Objects may nest 64 deep; one more is an error at its place.
    std::string objects = R"({"name": "A")";
    // Starting at 1 counts A itself: 64 rounds make 65 objects. With two JSON levels per round and
    // three around them the text is 131 levels deep, under the limit of 256, so the limit on
    // objects is the one that answers.
    for (int i = 1; i < 65; ++i) objects += R"(, "children": [{"name": "A")";
    for (int i = 1; i < 65; ++i) objects += "}]";
    objects += "}";
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [)" + objects + "]}", "t.json");
    EXPECT_THAT(r.errors, Contains(HasSubstr("/children/0: objects nested deeper than 64 levels"))) << Join(r.errors);
}

TEST_F(SceneLimits, NumbersAndMembersOutOfRangeAreErrorsWithTheirPath) {
    // `fields` is pasted in after the component's type, `where` continues the path from that
    // component, and `why` must follow the path and its colon directly.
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
        // Target stands first, which makes Fields component 1 in the expected paths. Both sit on
        // A, so the wired calls can refer to A itself.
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
    EXPECT_EQ(Comp<Fields>("A").mood, Mood::Scared);
}

// nlohmann's own parse keeps one value of a repeated key and says nothing, so a repeat has to be
// noticed while the text is being read.
TEST_F(SceneLimits, DuplicateKeysAtTheTopAndInObjectsAreErrors) {
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [], "objects": []})", "t.json");
    EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: /objects: key \"objects\" is written twice"))) << Join(r.errors);
    r = world.scenes().LoadSceneFromText(R"({"objects": [{"name": "A"}, {"name": "B", "name": "C"}]})", "t.json");
    EXPECT_THAT(r.errors, Contains(HasSubstr("t.json: /objects/1/name: key \"name\" is written twice")))
        << Join(r.errors);
}

class PrefabLimits : public CoreTest {
protected:
    // Paths such as prefabs/twice.json now resolve inside the temporary folder. `dir` is a member,
    // so it is built before this body uses it.
    PrefabLimits() { world.scenes().SetFolder(dir.path()); }
    TempDir dir;
};

TEST_F(PrefabLimits, APrefabHoldingItselfTwiceStopsAtTheInstanceCap) {
    // Each instance holds two more, so the number doubles with every level. The expected path runs
    // down the first children, so the depth limit is met on the first branch, after a few dozen
    // instances, before the siblings can multiply.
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
        std::string s = R"({"name": "F", "children": [)";
        for (int i = 0; i < 200; ++i) s += std::string(i ? ", " : "") + R"({"prefab": ")" + child + "\"}";
        return s + "]}";
    };
    dir.Write("prefabs/leaf.json", R"({"name": "L"})");
    dir.Write("prefabs/middle.json", fan("prefabs/leaf.json"));
    dir.Write("prefabs/top.json", fan("prefabs/middle.json"));
    // One top, 200 middles and 200 x 200 leaves would make 40201 instances, yet they nest just
    // three deep, so the depth limit cannot be what stops this read.
    r = world.scenes().LoadSceneFromText(R"({"objects": [{"prefab": "prefabs/top.json"}]})", "t.json");
    ASSERT_EQ(r.errors.size(), 1u) << Join(r.errors);
    EXPECT_THAT(r.errors[0], HasSubstr("more than 10000 prefab instances in one scene"));
}

TEST_F(PrefabLimits, PrefabsThatAreNotPlainFilesAreRefusedAtTheirPath) {
    std::filesystem::create_directories(dir.path() / "prefabs" / "folder.json");
    // Reading /dev/zero never comes to an end, so the kind of file behind the link must be checked
    // before its content is read.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "prefabs" / "endless.json");
    // One byte over the limit. Spaces alone are no JSON document, but the expected error is about
    // the size, so that check has to come before parsing.
    dir.Write("prefabs/huge.json", std::string(SceneLoader::kMaxFileBytes + 1, ' '));
    // Unlike the depth and instance limits, a prefab that cannot be read does not end the load:
    // three bad uses give three errors in one result.
    LoadResult r = world.scenes().LoadSceneFromText(R"({"objects": [
      {"prefab": "prefabs/folder.json"}, {"prefab": "prefabs/endless.json"}, {"prefab": "prefabs/huge.json"}]})",
                                                    "t.json");
    EXPECT_FALSE(r);
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/0/prefab: prefab prefabs/folder.json is a folder, not a file")));
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/1/prefab: prefab prefabs/endless.json is not a regular file")));
    EXPECT_THAT(r.errors,
                Contains(HasSubstr("t.json: /objects/2/prefab: prefab prefabs/huge.json is larger than 32 MB")))
        << Join(r.errors);
    // A prefab that failed is reported at every use without being read again.
    dir.Write("prefabs/broken.json", R"({"name": "B", "components": [)");
    // The oversized file gives the same message at its second use. The broken one gives its fault
    // in detail at the first use and just "has errors" at the next.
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
    // LoadScene takes the bare name and the error shows the file name with its extension, so
    // "Folder" leads to Folder.json.
    EXPECT_THAT(world.scenes().LoadScene("Folder").errors, Contains(HasSubstr("Folder.json: is a folder, not a file")));
    EXPECT_THAT(world.scenes().LoadScene("Endless").errors, Contains(HasSubstr("Endless.json: is not a regular file")));
}

TEST(JsonText, ReadsOnlyBoundedRegularFiles) {
    TempDir dir;
    std::string text, why;
    const auto small = dir.Write("small.json", "{\"a\": 1}");
    // The content is 8 bytes long: within a limit of 100, over the limit of 4 tried next.
    EXPECT_TRUE(ReadTextFile(small, 100, text, why)) << why;
    EXPECT_EQ(text, "{\"a\": 1}");
    EXPECT_FALSE(ReadTextFile(small, 4, text, why));
    EXPECT_EQ(why, "is larger than 4 bytes");
    EXPECT_FALSE(ReadTextFile(dir.path() / "none.json", 100, text, why));
    // The part in brackets is the system's own wording for a missing file, so just its beginning
    // is compared.
    EXPECT_THAT(why, HasSubstr("cannot be read (No such file"));
    // Comments are allowed only when asked for; strings hide brackets and slashes.
    nlohmann::json out;
    std::vector<std::string> errors;
    // A depth count that looked inside the string would see three arrays and an object left open,
    // and taking its slashes for a comment would swallow the rest of the line.
    EXPECT_TRUE(ParseJsonText(R"({"a": "[[[{//", /* x */ "b": [1, 2]})", "t.json", out, errors)) << Join(errors);
    JsonLimits strict;
    strict.comments = false;
    EXPECT_FALSE(ParseJsonText(R"({"a": 1 /* x */})", "t.json", out, errors, strict));
}

// Same types all the way down: a field reading an int must see the integer kind the parser gives.
void ExpectSameDocument(const nlohmann::json& a, const nlohmann::json& b, const std::string& where = "") {
    // nlohmann keeps signed, unsigned and floating numbers as separate types, so 1 and 1.0 differ
    // here. An ASSERT leaves just the current call, so the callers go on to compare the remaining
    // siblings.
    ASSERT_EQ(a.type(), b.type()) << "at " << where << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        // The sizes are already equal, so finding each key of `a` in `b` shows that the two sets
        // of keys are the same.
        for (auto it = a.begin(); it != a.end(); ++it) {
            ASSERT_TRUE(b.contains(it.key())) << where << "/" << it.key();
            ExpectSameDocument(*it, b[it.key()], where + "/" + it.key());
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i) ExpectSameDocument(a[i], b[i], where + "/" + std::to_string(i));
    } else {
        EXPECT_EQ(a.dump(), b.dump()) << where;
    }
}

// The one-pass parse (streamed or not) against the library's own parser.
void ExpectParsedAsThePlainParserDoes(const std::string& text, bool mustStream, const std::string& what) {
    SCOPED_TRACE(what);
    // The arguments mean no callback, exceptions on and comments skipped. A text the plain parser
    // rejects would throw out of this helper, so callers must pass valid JSON.
    nlohmann::json built, plain = nlohmann::json::parse(text, nullptr, true, true);
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseJsonText(text, "t.json", built, errors)) << Join(errors);
    ExpectSameDocument(built, plain);
    // Streamed, the elements of the root's "objects" arrive in order and leave the document.
    std::vector<nlohmann::json> taken;
    nlohmann::json rest;
    const bool streamed = TryParseJsonStreaming(text, "objects", [&](std::size_t i, nlohmann::json& e) {
        // The index must equal the number of elements taken so far, which catches one that is
        // skipped, repeated or out of order.
        EXPECT_EQ(i, taken.size());
        taken.push_back(e);
    }, rest);
    // With mustStream false the streamed read may decline the text, and then there is nothing more
    // to compare.
    EXPECT_TRUE(streamed || !mustStream);
    if (!streamed) return;
    if (plain.is_object() && plain.contains("objects") && plain["objects"].is_array()) {
        ExpectSameDocument(nlohmann::json(taken), plain["objects"]);
        // The elements were handed to the callback, so `rest` should keep "objects" as an empty
        // array; `plain` is emptied the same way before the two are compared.
        plain["objects"] = nlohmann::json::array();
    }
    ExpectSameDocument(rest, plain);
}

TEST(JsonText, BuildsTheDocumentThePlainParserBuilds) {
    // Several numbers sit on the borders where the type changes: 18446744073709551615 is the
    // largest unsigned 64-bit value and one more becomes a float, as does -9223372036854775809,
    // one below the smallest signed value. In the last text "objects" is once nested and once no
    // array, so both must stay in the document.
    const char* texts[] = {
        R"({"i": 6, "neg": -3, "zero": -0, "big": 18446744073709551615, "huger": 18446744073709551616,
            "low": -9223372036854775808, "lower": -9223372036854775809, "f": 1.5, "e": 2E-3, "e2": -1.25e+3,
            "tiny": 1e-400, "max": 1.7976931348623157e308, "z": 0.0, "t": true, "n": null, "no": false,
            "s": "a\"b\\c\/d\b\f\n\r\t", "u": "\u00e9\ud83d\ude00 caf\u00E9 \u2014 \u0000!", "raw": "é — 😀 \u007f",
            "nested": [[], {}, [{"k": [1, {"z": null}]}], [[[]]]], "objects": [1, "two", {"three": [3]}, [], {}]})",
        "// a comment\r\n[1, /* two */ 2] // the end",
        "\t\"just text\"\n",
        " 42 ",
        R"({"objects": []})",
        R"({"a": {"objects": [1]}, "objects": {"not": "streamed"}})",
    };
    for (const char* text : texts) ExpectParsedAsThePlainParserDoes(text, true, text);
    // A byte order mark: the plain parser skips it; the streamed read leaves such a text alone.
    ExpectParsedAsThePlainParserDoes("\xEF\xBB\xBF{\"bom\": 1}", false, "byte order mark");
    // Every JSON file of the game and of the tests.
    int files = 0;
    for (const char* dir : {"scenes", "tests"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string text, why;
            // The bound is 64 << 20 bytes, or 64 MB, twice what the loader reports as its limit
            // for a prefab.
            ASSERT_TRUE(ReadTextFile(e.path(), std::size_t(64) << 20, text, why)) << why;
            nlohmann::json plain;
            // Parsed here first because the helper would let the exception escape and end the test
            // at the first broken file.
            try {
                plain = nlohmann::json::parse(text, nullptr, true, true);
            } catch (const nlohmann::json::exception&) {
                continue;  // a broken file kept on purpose
            }
            ExpectParsedAsThePlainParserDoes(text, true, e.path().string());
            ++files;
        }
    // Without this the loop would also pass if it had found no file to compare.
    EXPECT_GT(files, 0);
}

// Objects are read while the text is parsed; whatever the text holds, the scene and every error
// (their order too) are those of parsing the whole text first and reading the document after.
TEST_F(SceneLimits, ReadingWhileParsingGivesTheResultOfParsingFirst) {
    // 300 levels are past the limit of 256 but keep the text short.
    const std::string deep = Nested(300);
    // Its faults show when the object is read, not when the text is parsed: a count given as text,
    // a reference to an object that is not there. The streamed read meets them before a later
    // fault in the text and must then drop them, since parsing first would never have got that
    // far.
    const char* bad = R"({"name": "B", "layer": 40, "components": [{"type": "Fields", "count": "x", "obj": {"ref": "nobody"}}]})";
    const std::string texts[] = {
        // Errors before, in and after the objects, in the document's key order.
        std::string(R"({"zzz": 1, "scene": 5, "aaa": {}, "objects": [{"name": "A"}, )") + bad + "]}",
        // Faults in the text after objects with errors of their own: only the fault is reported.
        std::string(R"({"objects": [)") + bad + R"(, {"name": "C"} {"name": "D"}]})",
        std::string(R"({"objects": [)") + bad + R"(, {"name": "C", "name": "D"}]})",
        std::string(R"({"objects": [)") + bad + R"(, {"name": "C", "components": [{"type": "Fields", "speed": 1e400}]}]})",
        std::string(R"({"objects": [)") + bad + ", {\"name\": \"C\", \"x\": " + deep + "}]}",
        std::string(R"({"objects": [)") + bad + "]} trailing",
        std::string(R"({"objects": [)") + bad,
        // A byte order mark: the checks that the plain path skips are skipped here too.
        "\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\", \"name\": \"B\"}]}",
        // Not the usual shape.
        R"([{"name": "A"}])",
        R"({"objects": {"name": "A"}})",
        R"({"objects": [{"name": "A", "children": [{"name": "B"}], "objects": []}, 3, [], null]})",
        // Good ones: roots, references across them, a comment, a later scene name.
        R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Fields", "obj": {"ref": "B/Leaf"}}]},
                        /* between */ {"name": "B", "children": [{"name": "Leaf"}]}], "scene": "Named"})",
        R"({"scene": "Empty", "objects": []})",
    };
    for (const std::string& text : texts) {
        // A new loader for each text, so nothing it may keep can pass from one text to the next.
        SceneLoader loader(world, ".");
        std::vector<std::string> streamed, plain;
        auto a = loader.ReadText(text, "t.json", streamed);
        nlohmann::json doc;
        std::unique_ptr<Scene> b;
        // The document is read just when the text parsed; otherwise `b` stays null and `plain`
        // holds the errors of the text alone.
        if (SceneLoader::Parse(text, "t.json", doc, plain)) b = loader.Read(doc, "t.json", plain);
        // Whole lists are compared, so wording, number and order of the errors must agree.
        EXPECT_EQ(streamed, plain) << text;
        ASSERT_EQ(bool(a), bool(b)) << text;
        if (!a) continue;
        EXPECT_EQ(a->name(), b->name());
        ASSERT_EQ(a->roots().size(), b->roots().size()) << text;
        // The comparison goes as far as the names of the roots and how many children each has;
        // fields and deeper levels are not compared here.
        for (size_t i = 0; i < a->roots().size(); ++i) {
            EXPECT_EQ(a->roots()[i]->name(), b->roots()[i]->name());
            EXPECT_EQ(a->roots()[i]->children().size(), b->roots()[i]->children().size());
        }
    }
    // The first good one resolved its reference into the later root.
    SceneLoader loader(world, ".");
    std::vector<std::string> errors;
    // Index 11, counted from 0, is the text whose scene is called "Named"; a text inserted before
    // it shifts the index.
    auto scene = loader.ReadText(texts[11], "t.json", errors);
    ASSERT_TRUE(scene) << Join(errors);
    EXPECT_EQ(scene->name(), "Named");
    const Fields* f = scene->roots()[0]->GetComponent<Fields>();
    ASSERT_TRUE(f && f->obj);
    // Leaf is a child of B, which comes after A in the text, so the reference cannot be settled
    // until the later roots have been read.
    EXPECT_EQ(f->obj->name(), "Leaf");
}

}  // namespace
}  // namespace coretest
