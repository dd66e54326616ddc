// The scene checker's faults for the scares: a blinking light outside the light list, a door
// or a tween the trigger drives missing where it points; and the house fixture passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "apps/darkhouse/checker.h"
#include "tests/game/game_test_support.h"

namespace game::testing {
namespace {

// Runs the scene checker twice, once on an inline scene and once on the house fixture folder. The
// inline scene sets triggers with bad targets beside well-formed ones, and the returned messages
// are compared as a set, whatever their order. The fixture run expects a result of 0 and shows the
// checker's own output when it gets something else.
class ScareCheck : public GameWorld {};

TEST_F(ScareCheck, LightsDoorsAndTweensTheTriggersDriveMustBeThere) {
    // Two lights are listed, so LightNum may be 0 or 1: 2 is just past the end and -1 just before
    // the start. PlainDoor has a Door but neither of the door types Knock wants, nor a tween, so
    // Knock alone yields four of the seven errors.
    const auto errors = CheckSceneText(world, R"({ "scene": "S", "objects": [
      { "name": "Lights", "components": [ { "type": "LightManager", "Lights": [ { "ref": "L0" }, { "ref": "L1" } ] } ] },
      { "name": "L0" }, { "name": "L1" },
      { "name": "PlainDoor", "components": [ { "type": "Door", "Values": [ {}, {} ] } ] },
      { "name": "Shelf" },
      { "name": "Knock", "components": [ { "type": "DoorKnockBlink", "DoorObject": { "ref": "PlainDoor" },
          "VessaRoomDoor": { "ref": "PlainDoor" }, "LightNum": 2 } ] },
      { "name": "Blink", "components": [ { "type": "LightBlinkTrigger", "LightNum": -1 } ] },
      { "name": "BlinkFine", "components": [ { "type": "LightBlinkTrigger", "LightNum": 1 } ] },
      { "name": "Fall", "components": [ { "type": "FurnitureDown", "IsBookShelf": true, "BookShelf": { "ref": "Shelf" } } ] },
      { "name": "TablesOnly", "components": [ { "type": "FurnitureDown", "BookShelf": { "ref": "Shelf" } } ] },
      { "name": "Open", "components": [ { "type": "CustomRoomOpen", "DoorObj": { "ref": "Shelf" } } ] },
      { "name": "OpenFine", "components": [ { "type": "CustomRoomOpen", "DoorObj": { "ref": "PlainDoor" } } ] } ] })");
    const std::vector<std::string> expected = {
        "test.json: Knock: DoorKnockBlink.DoorObject \"PlainDoor\" has no WashroomDoor",
        "test.json: Knock: DoorKnockBlink.DoorObject \"PlainDoor\" has no tween animation \"KnockDoor\"",
        "test.json: Knock: DoorKnockBlink.VessaRoomDoor \"PlainDoor\" has no VessaRoomsDoor",
        "test.json: Knock: DoorKnockBlink.LightNum 2 is not a light of LightManager.Lights (2 listed)",
        "test.json: Blink: LightBlinkTrigger.LightNum -1 is not a light of LightManager.Lights (2 listed)",
        "test.json: Fall: FurnitureDown.BookShelf \"Shelf\" has no tween animation \"Down\"",
        "test.json: Open: CustomRoomOpen.DoorObj \"Shelf\" has no Door",
    };
    for (const auto& e : expected)
        EXPECT_NE(std::find(errors.begin(), errors.end(), e), errors.end()) << e;
    // The expected texts all differ, so finding each one and matching the count leaves no room for
    // an extra error.
    EXPECT_EQ(errors.size(), expected.size());
    for (const auto& e : errors) {
        EXPECT_EQ(e.find("BlinkFine"), std::string::npos) << e;
        // TablesOnly points at the same tweenless Shelf as Fall but leaves IsBookShelf out, so its
        // shelf is not checked.
        EXPECT_EQ(e.find("TablesOnly"), std::string::npos) << e;
        EXPECT_EQ(e.find("OpenFine"), std::string::npos) << e;
    }
}

TEST(HouseFixture, IsClean) {
    std::ostringstream out;
    const auto folder = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "house";
    EXPECT_EQ(darkhouse::CheckScenes(folder, out), 0) << out.str();
}

}  // namespace
}  // namespace game::testing
