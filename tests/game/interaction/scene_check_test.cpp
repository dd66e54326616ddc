// The scene checker's fault for doors (every door that swings needs its two angle pairs), and the
// props fixtures checked clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/darkhouse/checker.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures";

TEST(DoorValuesCheck, DoorsWithoutTwoAnglePairsAreReportedWithFileAndPath) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "room_broken", out), 1);
    const std::string s = out.str();
    EXPECT_NE(s.find("doors.json: Hall/OnePair: Door.Values holds 1 angle pair; a door needs two"), std::string::npos) << s;
    EXPECT_NE(s.find("doors.json: Hall/Vessa: VessaRoomsDoor.Values holds 0 angle pairs"), std::string::npos) << s;
    // The cupboard never swings; a door with its two pairs is fine.
    EXPECT_EQ(s.find("Cupboard"), std::string::npos) << s;
    EXPECT_EQ(s.find("TwoPairs"), std::string::npos) << s;
    EXPECT_NE(s.find("1 scene file checked, 2 errors"), std::string::npos) << s;
}

TEST(DoorValuesCheck, RoomFixtureIsClean) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "room", out), 0) << out.str();
}

TEST(PropsFixture, IsClean) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "props", out), 0) << out.str();
}

}  // namespace
