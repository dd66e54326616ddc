// The scene checker's level check (check --levels) on the two-room fixture in fixtures/gates/:
// the completable level passes, the faulty copy reports each fault once, in the checker's
// "file: object/path: level: reason" style.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/darkhouse/checker.h"
#include "tests/engine/core/core_test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGates = fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "gates";

struct Checked {
    int code;
    std::vector<std::string> lines;  // the error lines
    std::string all;
};

Checked Check(const fs::path& path, bool levels = true) {
    darkhouse::CheckOptions opt;
    opt.levels = levels;
    std::ostringstream out, err;
    Checked c{darkhouse::CheckScenes(path, out, err, opt), {}, out.str() + err.str()};
    std::istringstream in(err.str());
    for (std::string l; std::getline(in, l);) c.lines.push_back(l);
    return c;
}

TEST(LevelsCheck, ACompletableLevelPassesAndTheFaultyOneReportsEachFaultOnce) {
    const Checked clean = Check(kGates / "GateLevels.json");
    EXPECT_EQ(clean.code, 0) << clean.all;
    EXPECT_TRUE(clean.lines.empty()) << clean.all;

    const Checked faulty = Check(kGates / "GateLevelsFaulty.json");
    EXPECT_EQ(faulty.code, 1);
    const std::string file = (kGates / "GateLevelsFaulty.json").string() + ": ";
    const std::pair<const char*, const char*> expected[] = {
        {"World/Door: level L0 (index 0): ", "needs CrowbarPicked, which cannot be had before it (set by World/Crowbar)"},
        {"World/Crowbar: level L0 (index 0): ", "prop out of reach"},
        {"World/Shelf: level L0 (index 0): ", "prop out of reach"},
        {"World/Goal: level L0 (index 0): ", "trigger volume out of reach"},
        {"Activities/L0: level L0 (index 0): ",
         "the level never completes: nothing the player can reach calls CompleteCurrentActivity (or fills AiManager's "
         "count); Pick's flags the player gets: none; doors opened: 0; met and not passed here: World/Door (door, needs "
         "CrowbarPicked), World/Crowbar (prop out of reach), World/Shelf (prop out of reach), World/Sign (prop cannot be "
         "detected), World/Lighter (prop out of reach), World/Dormant (trigger volume never armed), World/Goal (trigger volume out of reach)"},
        // Inside the chest: the sweep meets the chest's collider first.
        {"World/Lighter: level L0 (index 0): ", "prop out of reach"},
        {"World/Dormant: level L0 (index 0): ", "trigger volume never armed: its collider is off and nothing enables it"},
        {"World/Sign: level L0 (index 0): ", "prop cannot be detected: it has no enabled solid collider on Pick's detect "
                                              "layers (an interactable needs one on its own object)"},
        {"World/Forgotten: level L0 (index 0): ", "never armed"},
        // Armed only by picking up the crowbar, which cannot be had.
        {"World/Armed: level L0 (index 0): ", "never armed"},
    };
    for (const auto& [where, why] : expected) {
        int found = 0;
        for (const auto& l : faulty.lines)
            if (l.rfind("error " + file + where, 0) == 0 && l.find(why) != std::string::npos) ++found;
        EXPECT_EQ(found, 1) << where << why << "\n" << faulty.all;
    }
    EXPECT_EQ(faulty.lines.size(), std::size(expected)) << faulty.all;

    // Without --levels the same files hold no fault the loader or the data checks see.
    EXPECT_EQ(Check(kGates, false).code, 0);
}

// The room door's key path is refused for good once the crowbar has been picked up, so the
// crowbar must lie behind that door. The key is held from the start here, so the door is the
// only gate.
TEST(LevelsCheck, ACrowbarThatCanBeHadBeforeTheLockedRoomDoorIsReported) {
    std::string scene = coretest::ReadAll(kGates / "GateLevels.json");
    auto replace = [&scene](const std::string& from, const std::string& to) {
        const size_t at = scene.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        scene.replace(at, from.size(), to);
    };
    // Level L0 only: L1 starts beyond the door.
    replace(R"(,
                          { "LevelIndex": 1, "Activity": { "ref": "Activities/L1" } })", "");
    replace(R"("detectLayer": [6])", R"("detectLayer": [6], "KeyPicked": true)");
    replace(R"({ "type": "WashroomDoor", "canInteract": true,)", R"({ "type": "VessaRoomsDoor", "canInteract": true, "Islocked": true,)");
    coretest::TempDir dir;
    dir.Write("GateRooms.json", coretest::ReadAll(kGates / "GateRooms.json"));
    dir.Write("Before.json", scene);
    replace(R"("position": [-3, 0.9, 1])", R"("position": [5, 0.9, 5])");
    dir.Write("Behind.json", scene);

    const Checked before = Check(dir.path() / "Before.json");
    ASSERT_EQ(before.lines.size(), 1u) << before.all;
    EXPECT_NE(before.lines[0].find("World/Door: level L0 (index 0): locked door: the crowbar (World/Crowbar) can be "
                                   "picked up before it is opened"),
              std::string::npos)
        << before.all;
    const Checked behind = Check(dir.path() / "Behind.json");
    EXPECT_EQ(behind.code, 0) << behind.all;
}

TEST(LevelsCheck, AMissingEnvironmentSceneIsSaid) {
    coretest::TempDir dir;
    const fs::path f = dir.Write("Alone.json", coretest::ReadAll(kGates / "GateLevels.json"));
    const Checked c = Check(f);
    EXPECT_EQ(c.code, 1);
    ASSERT_EQ(c.lines.size(), 1u) << c.all;
    EXPECT_NE(c.lines[0].find("its environment scene \"GateRooms\""), std::string::npos) << c.all;
    EXPECT_NE(c.lines[0].find("cannot be read, so its levels are not checked"), std::string::npos) << c.all;
}

// The game itself: every level of its gameplay scenes can be completed (once they exist).
TEST(LevelsCheck, TheGamesLevelsCanBeCompleted) {
    const fs::path scenes = fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
    if (!fs::exists(scenes / "Controller.json")) GTEST_SKIP() << "no gameplay scene yet";
    const Checked c = Check(scenes);
    EXPECT_EQ(c.code, 0) << c.all;
}

}  // namespace
