// Scene-data faults of the story components that the checker reports: speech counters outside
// the lines, dialogue speakers without the states the lines cross-fade to, a dialogue start
// index below the first line, a cutscene without its director or with its events object already
// active as the scene loads.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/darkhouse/checker.h"
#include "engine/core/scene.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// Feeds small faulty and correct scenes to the registered scene checks and looks for the expected
// messages in what they report. Errors does the work for the fixture's tests: it wraps a list of
// objects into a scene, loads it, runs the checks and returns their messages as one text. The
// tests then search that text, both for faults that must be named and for correct neighbours that
// must not be. The last test goes through the checker's folder entry point instead and expects no
// errors from the cutscene fixture.
class StorySceneCheck : public testing::GameWorld {
protected:
    // Runs all registered checks, not just those of the story components, so an empty result means
    // that none of them objected. Messages are joined with line breaks, which lets one search
    // cover the whole scene. If Load returns null, no check runs and the result is empty.
    std::string Errors(const std::string& objects) {
        engine::Scene* scene = Load(R"({ "scene": "Checked", "objects": [ )" + objects + " ] }");
        std::vector<std::string> errors;
        if (scene)
            for (const auto& check : world.types().sceneChecks()) check(*scene, errors);
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }
};

TEST_F(StorySceneCheck, SpeechCountersMustStayOnTheLines) {
    const std::string lines = R"("vessatext": [ { "Text_1": "a" }, { "Text_1": "b" } ])";
    struct Case {
        std::string fields;
        std::string error;  // empty: clean
    };
    // Two lines make 0 and 1 the valid positions, so a 2 is out of range in either field. In the
    // last case both values are valid positions on their own, and the fault is their order: 1 lies
    // past the maximum of 0.
    const Case cases[] = {
        {R"("count": 0, "MaxVessasTextCount": 1)", ""},
        {R"("count": 2, "MaxVessasTextCount": 1)", "ShowTextManager.count 2 is not a line (0 to 1)"},
        {R"("count": 0, "MaxVessasTextCount": 2)", "ShowTextManager.MaxVessasTextCount 2 is not a line (0 to 1)"},
        {R"("count": 1, "MaxVessasTextCount": 0)", "ShowTextManager.count 1 starts past MaxVessasTextCount 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string e = Errors(R"({ "name": "Vessa", "components": [ { "type": "ShowTextManager", )" + lines + ", " +
                                     c.fields + " } ] }");
        // A correct case must produce no message at all, while a faulty one needs its message
        // somewhere in the text, complete with scene file and object name.
        if (c.error.empty()) EXPECT_EQ(e, "");
        else EXPECT_NE(e.find("test.json: Vessa: " + c.error), std::string::npos) << e;
    }
    EXPECT_NE(Errors(R"({ "name": "Vessa", "components": [ { "type": "ShowTextManager" } ] })")
                  .find("ShowTextManager.vessatext has no lines"),
              std::string::npos);
}

TEST_F(StorySceneCheck, SpeakersNeedTheirLineStateAndIdle) {
    // Entries 0 to 3 of Talk are, in order: correct, a state Ada lacks, a speaker without idle,
    // and a line with no animator, which needs no states.
    const std::string e = Errors(R"(
        { "name": "Ada", "components": [ { "type": "Animator", "controller": { "states": ["idle", "talk"] } } ] },
        { "name": "Ben", "components": [ { "type": "Animator", "controller": { "states": ["talk"] } } ] },
        { "name": "Talk", "components": [ { "type": "DialogueManager", "dialogues": [
            { "name": "Ada", "animationTrigger": "talk", "animator": { "ref": "Ada" } },
            { "name": "Ada", "animationTrigger": "wave", "animator": { "ref": "Ada" } },
            { "name": "Ben", "animationTrigger": "talk", "animator": { "ref": "Ben" } },
            { "name": "Narrator" } ] } ] },
        { "name": "Rewound", "components": [ { "type": "DialogueManager", "currentDialogueIndex": -1,
            "dialogues": [ { "name": "Ada" } ] } ] })");
    EXPECT_NE(e.find("Talk: DialogueManager.dialogues[1].animationTrigger \"wave\" is not a state of Ada's animator"),
              std::string::npos) << e;
    EXPECT_NE(e.find("Talk: DialogueManager.dialogues[2].animator on Ben has no state \"idle\""), std::string::npos) << e;
    // The text holds the messages for both managers, so this also covers Rewound's single line.
    EXPECT_EQ(e.find("dialogues[0]"), std::string::npos) << e;
    EXPECT_EQ(e.find("dialogues[3]"), std::string::npos) << e;
    EXPECT_NE(e.find("Rewound: DialogueManager.currentDialogueIndex -1 is below the first line (0)"), std::string::npos) << e;
    EXPECT_EQ(e.find("Talk: DialogueManager.currentDialogueIndex"), std::string::npos) << e;
}

TEST_F(StorySceneCheck, CutscenesNeedTheirDirectorAndEventsWaitInactive) {
    // What counts is whether the events object is active together with its parents. Intro's is
    // held back by its inactive parent and Outro's by its own flag; in Loose both are active, so
    // that one is reported.
    const std::string e = Errors(R"(
        { "name": "Intro", "active": false, "children": [ { "name": "Events", "components": [ { "type": "TimelineEvents" } ] } ] },
        { "name": "Outro", "children": [ { "name": "Events", "active": false, "components": [ { "type": "TimelineEvents" } ] } ] },
        { "name": "Loose", "children": [ { "name": "Events", "components": [ { "type": "TimelineEvents" } ] } ] },
        { "name": "Trigger", "components": [ { "type": "TimelineController" } ] })");
    EXPECT_NE(e.find("test.json: Loose/Events: TimelineEvents is active when the scene loads"), std::string::npos) << e;
    EXPECT_EQ(e.find("Intro"), std::string::npos) << e;
    EXPECT_EQ(e.find("Outro"), std::string::npos) << e;
    EXPECT_NE(e.find("test.json: Trigger: TimelineController.playableDirector is not set"), std::string::npos) << e;
}

TEST(CutsceneFixture, IsClean) {
    std::ostringstream out;
    const auto folder = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "cutscene";
    // The checker's output is attached to the failure, so a broken fixture names its faults in the
    // test log.
    EXPECT_EQ(darkhouse::CheckScenes(folder, out), 0) << out.str();
}

}  // namespace
}  // namespace game
