// Operations of several parameters: deduced by TypeBuilder::op, wired in scenes as
// "args": [...], checked at load (count, then each argument's kind and value) and written back.
#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads small scenes whose event field calls operations with argument lists, then checks what
// arrived, what is written back and which errors come out. Mixer is the receiving component: its
// operations append one line of text per call to a log, so a test can compare plain strings.
// Describe registers the operations with the type builder, the fixture adds the type to the
// registry before a scene names it, and LoadCalls wraps the JSON of some calls in a fixed scene.
// The tests then invoke the event or inspect the calls it stores.
class Mixer : public Behaviour {
public:
    std::vector<std::string> calls;
    // std::to_string prints a float with six decimals, so 0.5 is logged as 0.500000. The list [3,
    // 4] becomes "3;4;", a null object becomes "null", and of the colour just red and green are
    // logged.
    void Mix(int n, float f, const std::string& s, Color c, const std::vector<int>& list, GameObject* who) {
        std::string l;
        for (int x : list) l += std::to_string(x) + ";";
        calls.push_back("Mix " + std::to_string(n) + " " + std::to_string(f) + " " + s + " " + std::to_string(c.r) + "," +
                        std::to_string(c.g) + " " + l + " " + (who ? who->name() : "null"));
    }
    // The mood is logged as its number, so Scared shows up as 2.
    void Pair(bool b, Mood m) { calls.push_back(std::string("Pair ") + (b ? "true " : "false ") + std::to_string(int(m))); }
    void Tint(Color c) { calls.push_back("Tint " + std::to_string(c.b)); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // No parameter list is spelled out here: it follows from the member pointer, so changing a
    // method's parameters changes what scenes must write.
    static void Describe(TypeBuilder<Mixer>& t) {
        t.op("Mix", &Mixer::Mix).op("Pair", &Mixer::Pair).op("Tint", &Mixer::Tint).op("Count", &Mixer::Count);
    }
};

class OperationArgs : public CoreTest {
protected:
    OperationArgs() { types.add<Mixer>("Mixer"); }
    // A scene whose A.onFire holds `calls`; the load's errors.
    std::vector<std::string> LoadCalls(const std::string& calls) {
        // `calls` is spliced in as it stands, so it must be JSON objects separated by commas. M
        // and B come after A, so references to them point forward in the text.
        const std::string text = R"({"objects": [{"name": "A", "components": [{"type": "Fields", "onFire": [)" + calls +
                                 R"(]}]}, {"name": "M", "components": [{"type": "Mixer"}]}, {"name": "B"}]})";
        return world.scenes().LoadSceneFromText(text, "t.json").errors;
    }
};

TEST_F(OperationArgs, TheParameterListIsDeducedAndNamedInTheSignature) {
    const TypeInfo* mixer = types.find("Mixer");
    ASSERT_NE(mixer, nullptr);
    const OpInfo* mix = mixer->FindOp("Mix");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->arg, ArgKind::Args);
    EXPECT_EQ(mix->Signature(), "(int, float, text, colour, int list, object)");
    EXPECT_EQ(mixer->FindOp("Tint")->Signature(), "(colour)");
}

TEST_F(OperationArgs, WiredArgumentsReachTheCallAndAreWrittenBack) {
    // An empty ElementsAre() matches an empty list, so a load error fails the test and is printed.
    // Pair takes its enum by name, and Tint uses the single-value form "arg".
    ASSERT_THAT(LoadCalls(R"(
        {"target": {"ref": "M"}, "component": "Mixer", "op": "Mix", "args": [2, 0.5, "x", [1, 0.5, 0], [3, 4], {"ref": "B"}]},
        {"target": {"ref": "M"}, "component": "Mixer", "op": "Pair", "args": [true, "Scared"]},
        {"target": {"ref": "M"}, "component": "Mixer", "op": "Tint", "arg": [0, 0, 1]},
        {"target": {"ref": "M"}, "component": "Mixer", "op": "Count", "args": [7]})"),
                ElementsAre());
    Fields& f = Comp<Fields>("A");
    f.onFire.Invoke();
    EXPECT_THAT(Comp<Mixer>("M").calls,
                ElementsAre("Mix 2 0.500000 x 1.000000,0.500000 3;4; B", "Pair true 2", "Tint 1.000000", "Count 7"));
    const json written = codec::WriteCalls(f.onFire.calls, types);
    // The colour was wired with three numbers and is written with four: the alpha left out came
    // back as 1.
    EXPECT_EQ(written[0]["args"], json::parse(R"([2, 0.5, "x", [1, 0.5, 0, 1], [3, 4], {"ref": "B"}])")) << written.dump();
    EXPECT_EQ(written[1]["args"], json::parse(R"([true, "Scared"])")) << written.dump();
    EXPECT_FALSE(written[0].contains("arg"));
    // Count was wired as "args": [7], yet an operation with one parameter is written back in the
    // "arg" form.
    EXPECT_EQ(written[3]["arg"], 7);
}

// A copy's wired arguments that name objects inside the copied tree name the copies.
TEST_F(OperationArgs, InstantiateRemapsObjectArgumentsInsideTheCopy) {
    Load(R"({"objects": [{"name": "T", "components": [{"type": "Fields", "onFire": [
        {"target": {"ref": "T/M"}, "component": "Mixer", "op": "Mix", "args": [1, 0, "in", [0, 0, 0], [], {"ref": "T/M"}]},
        {"target": {"ref": "T/M"}, "component": "Mixer", "op": "Mix", "args": [2, 0, "out", [0, 0, 0], [], {"ref": "B"}]}]}],
      "children": [{"name": "M", "components": [{"type": "Mixer"}]}]}, {"name": "B"}]})");
    GameObject* copy = world.Instantiate(Obj("T"));
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<Fields>()->onFire.Invoke();
    Mixer* m = copy->Find("M")->GetComponent<Mixer>();
    // Both calls target T/M, so two log lines in the copy's Mixer show that the targets were
    // remapped too, not just the arguments.
    ASSERT_EQ(m->calls.size(), 2u);
    EXPECT_THAT(m->calls[0], HasSubstr(" in "));
    // Index 5 is the sixth parameter, `who`. Addresses are compared because the original and the
    // copy are both named M.
    EXPECT_EQ(std::get<Ref<Object>>(copy->GetComponent<Fields>()->onFire.calls[0].args[5]).get(), copy->Find("M"));
    // B lies outside T, so the copied call still points at the same B.
    EXPECT_EQ(std::get<Ref<Object>>(copy->GetComponent<Fields>()->onFire.calls[1].args[5]).get(), &Obj("B"));
    EXPECT_TRUE(Comp<Mixer>("T/M").calls.empty());
}

TEST_F(OperationArgs, ArgumentsThatDoNotFitAreLoadErrorsAtTheirPath) {
    // The fragment ends after a comma, so each case must add the remaining keys and the closing
    // brace.
    const std::string mix = R"({"target": {"ref": "M"}, "component": "Mixer", "op": "Mix", )";
    struct Case {
        std::string call;
        const char* error;
    };
    // Messages count arguments from 1 and paths from 0, so argument 1 lies at args/0. A wrong
    // count is reported at the list itself, while a value of the right kind that does not fit is
    // reported at its element: 4294967296 is 2^32, too big for an int, and "Angry" is text but no
    // Mood.
    const Case cases[] = {
        {mix + R"("args": [2, 0.5]})",
         "/onFire/0/args: Mixer.Mix takes (int, float, text, colour, int list, object), given 2 arguments"},
        {mix + R"("args": [2, "half", "x", [1, 0, 0], [], null]})",
         "/onFire/0/args: argument 2 of Mixer.Mix(int, float, text, colour, int list, object) is float, found \"half\""},
        {mix + R"("args": [2, 0.5, "x", [1, 0, 0], [1.5], null]})", "/onFire/0/args: argument 5 of Mixer.Mix(int, float, text, colour, int list, object) is int list, found [1.5]"},
        {mix + R"("args": [2, 0.5, "x", [1, 0, 0], [], 3]})",
         "argument 6 of Mixer.Mix(int, float, text, colour, int list, object) is an object reference"},
        {mix + R"("args": [4294967296, 0.5, "x", [1, 0, 0], [], null]})",
         "/onFire/0/args/0: Mixer.Mix argument 1 takes"},
        {mix + R"("args": [2, 0.5, "x", [1, 0, 0], [], {"ref": "Nowhere"}]})", "/onFire/0/args/5: "},
        {mix + R"("args": [1], "arg": 1})", "/onFire/0: a call takes \"arg\" or \"args\", not both"},
        {mix + R"("args": 1})", "/onFire/0/args: expected a list of arguments, found"},
        {mix + R"("arg": 1})", "/onFire/0/arg: Mixer.Mix takes several arguments: give them as \"args\""},
        {R"({"target": {"ref": "M"}, "component": "Mixer", "op": "Pair", "args": [true, "Angry"]})",
         "/onFire/0/args/1: "},
        {R"({"target": {"ref": "M"}, "component": "Mixer", "op": "Nope", "args": [1, 2]})",
         "/onFire/0/op: unknown operation \"Nope\" on Mixer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::vector<std::string> errors = LoadCalls(c.call);
        ASSERT_FALSE(errors.empty());
        // The errors are joined because the expected one need not be the first or stand alone.
        EXPECT_THAT(Join(errors), HasSubstr(c.error));
    }
}

}  // namespace
}  // namespace coretest
