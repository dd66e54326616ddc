/*
 * Builds a playable scene as JSON text and gives tests short ways to read what became of it. A
 * test composes rows, passes them to GameplayScene, loads the result through the fixture and then
 * runs frames. The activity manager in the scene reads its level from the settings store when it
 * starts, so a test that wants a particular level stores the key before the first frame. The
 * fixture's accessors look objects up by path on each call, so they depend on the object names
 * used in the scene text.
 */
#pragma once
// A small gameplay scene for the frame tests: the player, the game manager, a
// HUD with the result panels, and an activity manager over activities whose
// rows the test chooses.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/level/activity.h"
#include "game/level/activity_manager.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "tests/game/game_test_support.h"

namespace game::testing {

// Built from the source directory given at compile time, so the tests do not depend on the working
// directory.
inline const std::string kFrameFixtures = std::string(DARKHOUSE_SOURCE_DIR) + "/tests/fixtures/frame";

// `rows` is the JSON of the manager's Activities list; activities A0..A3 exist
// under "Activities". `extra` is appended to the object list.
inline std::string GameplayScene(const std::string& rows, const std::string& extra = "") {
    // `rows` must be a complete JSON array and `extra` must be empty or begin with a comma, since
    // both are pasted in unescaped. The activities differ on purpose: A0 sets every option and has
    // an onInit that contradicts its start position, A1 completes without delay and leaves cash at
    // its default, A2 is inactive in the data, and A3 relies on defaults.
    return R"({
  "scene": "Play",
  "objects": [
    { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
    { "name": "Player", "tag": "Player", "transform": { "position": [0, 1, 0] },
      "components": [ { "type": "CharacterController", "height": 2, "radius": 0.3 }, { "type": "FirstPersonController" } ] },
    { "name": "Start", "transform": { "position": [4, 1, 2], "rotation": [0, 90, 0] } },
    { "name": "Elsewhere", "transform": { "position": [-6, 1, -6], "rotation": [0, 180, 0] } },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] } ],
      "children": [
        { "name": "Group", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" } ] },
        { "name": "Complete", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Reward", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Failed", "active": false, "components": [ { "type": "RectTransform" } ] } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "_canvasGroup": { "ref": "HUD/Group" },
        "missionRewardText": { "ref": "HUD/Complete/Reward" }, "missionCompletePanel": { "ref": "HUD/Complete" },
        "missionFailedPanel": { "ref": "HUD/Failed" } } ] },
    { "name": "Env", "active": false },
    { "name": "Lamp", "active": false },
    { "name": "Crate" },
    { "name": "Activities", "children": [
      { "name": "A0", "components": [ { "type": "Activity", "completeDelay": 1.5, "cash": 250,
          "playerInitPosition": { "ref": "Start" },
          "EnableObjects": [ { "ref": "Lamp" } ], "DisableObjects": [ { "ref": "Crate" } ],
          "onInit": [ { "target": { "ref": "GameManager" }, "component": "GameManager", "op": "SetPlayerPos",
                        "arg": { "ref": "Elsewhere" } } ] } ] },
      { "name": "A1", "components": [ { "type": "Activity", "completeDelay": 0 } ] },
      { "name": "A2", "active": false, "components": [ { "type": "Activity", "completeDelay": 0.5 } ] },
      { "name": "A3", "components": [ { "type": "Activity" } ] } ] },
    { "name": "ActivityManager", "components": [ { "type": "ActivityManager", "Env": { "ref": "Env" },
        "Activities": )" +
           rows + R"( } ] })" + extra + R"(
  ]
})";
}

// Row(1, "A3") gives { "LevelIndex": 1, "Activity": { "ref": "Activities/A3" } }. Level and
// activity are separate arguments so that tests can write duplicate or crossed rows.
inline std::string Row(int level, const std::string& activity) {
    return "{ \"LevelIndex\": " + std::to_string(level) + ", \"Activity\": { \"ref\": \"Activities/" + activity +
           "\" } }";
}

// The usual rows: A0..A3 answer to levels 0..3.
inline std::string FourRows() {
    return "[" + Row(0, "A0") + ", " + Row(1, "A1") + ", " + Row(2, "A2") + ", " + Row(3, "A3") + "]";
}

// Adds readers for the objects of GameplayScene; tests with a scene of their own can use the
// fixture too, as long as they avoid the readers whose objects they lack.
class FrameTest : public GameWorld {
protected:
    bool Active(const std::string& path) {
        engine::GameObject* go = Find(path);
        // A missing object fails the test as well as returning false, so EXPECT_FALSE(Active(...))
        // cannot pass on a misspelt path. EXPECT is used because ASSERT needs a function returning
        // void.
        EXPECT_TRUE(go) << "no object " << path;
        // Reads the object's own flag, not whether its parents are active.
        return go && go->activeSelf();
    }
    ActivityManager* Manager() { return Get<ActivityManager>("ActivityManager"); }
    Activity* ActivityAt(const std::string& name) {
        engine::GameObject* go = Find("Activities/" + name);
        return go ? go->GetComponent<Activity>() : nullptr;
    }
    float HudAlpha() { return Get<engine::CanvasGroup>("HUD/Group")->alpha; }
    std::string Reward() { return Get<engine::Text>("HUD/Complete/Reward")->text; }
};

}  // namespace game::testing
