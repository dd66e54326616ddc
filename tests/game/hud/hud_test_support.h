/*
 * Builds a live scene with a complete HUD, then gives tests short ways to click its widgets, read
 * their state and count the sounds they caused. LoadHud registers the clips, turns on the sound
 * trace, loads kHudScene and by default runs one frame, so that the starts have happened. HudTest
 * does this in SetUp on the world GameWorld booted, and keeps the UIManager it finds. A test that
 * builds its own world, or must act before the starts, calls LoadHud itself. Sounds reads the
 * world's log, so the trace has to be on before the sound that is to be counted.
 */
#pragma once
// A gameplay HUD with every widget UIManager drives, the game manager with a player and a
// lighter, and an audio manager whose effects are traced, for the HUD tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_click.h"
#include "game/hud/ui_manager.h"
#include "tests/game/game_test_support.h"

namespace game::testing {


// Object paths tie this text together: the UIManager entry at the end refers to widgets by path
// and the tests use the same paths, so a renamed object must change in both places. The result
// panels, the Lighter and the Fire and Action buttons start inactive, so finding one active shows
// that something switched it on. The tweens have autoPlay off and ignoreTimeScale on: they wait to
// be started, and run on while a pause holds the time scale at 0. A Linear fade from 0 to 1 over
// 0.5 s stands at alpha 0.5 after 0.25 s.
inline const char* kHudScene = R"({
  "scene": "Hud",
  "objects": [
    { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Player", "transform": { "position": [0, 1.5, 0] },
      "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ] },
    { "name": "Lighter", "active": false },
    { "name": "GameManager", "components": [ { "type": "GameManager",
        "player": { "ref": "Player" }, "lighter": { "ref": "Lighter" } } ] },
    { "name": "AudioManager",
      "components": [ { "type": "AudioSource" },
        { "type": "AudioManager", "Clip_1": { "ref": "AudioManager" }, "Clip_2": { "ref": "AudioManager/Fx2" },
          "sounds": [ { "soundID": "ButtonClick", "audioClip": "ButtonClick" },
                      { "soundID": "LighterActive", "audioClip": "LighterActive" },
                      { "soundID": "CallEnd", "audioClip": "CallEnd" },
                      { "soundID": "AccentMusic", "audioClip": "AccentMusic" } ] } ],
      "children": [ { "name": "Fx2", "components": [ { "type": "AudioSource" } ] } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] } ],
      "children": [
        { "name": "Group", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                           { "type": "CanvasGroup" } ],
          "children": [
            { "name": "Action", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
            { "name": "LighterBtn", "components": [ { "type": "RectTransform", "anchoredPosition": [400, -100], "sizeDelta": [80, 80] },
                                                    { "type": "Image" }, { "type": "Button" } ] },
            { "name": "GameplayBtn", "components": [ { "type": "RectTransform", "anchoredPosition": [400, 200], "sizeDelta": [80, 40] },
                                                     { "type": "Image" }, { "type": "Button" } ] },
            { "name": "Fire", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
            { "name": "CrossHair", "components": [ { "type": "RectTransform", "sizeDelta": [16, 16] }, { "type": "Image" } ] },
            { "name": "Acquired", "active": false,
              "components": [ { "type": "RectTransform", "anchoredPosition": [120, 160], "sizeDelta": [300, 60] },
                              { "type": "CanvasGroup" },
                              { "type": "TweenAnimation", "id": "AcquiredShow", "animation": "Fade", "from": 0, "to": 1,
                                "duration": 0.5, "ease": "Linear", "autoPlay": false, "ignoreTimeScale": true },
                              { "type": "TweenAnimation", "id": "AcquiredOff", "animation": "Fade", "from": 1, "to": 0,
                                "duration": 0.5, "ease": "Linear", "autoPlay": false, "ignoreTimeScale": true },
                              { "type": "TweenAnimation", "id": "Pulse", "animation": "Scale", "to": 1.2,
                                "duration": 0.5, "autoPlay": false, "ignoreTimeScale": true } ],
              "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] },
        { "name": "Stay", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -100],
                                                                      "anchoredPosition": [40, -30] } ] },
        { "name": "Pause", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "Complete", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Reward", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Failed", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "Settings", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "Dialogue", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                        { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                        { "name": "Continue", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] },
        { "name": "Clue", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                        { "name": "Okay", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] },
        { "name": "MemoryTeller", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                          { "type": "TweenAnimation", "id": "MemoryFader", "animation": "Fade", "from": 1, "to": 0,
                            "duration": 0.5, "ease": "Linear", "autoPlay": false, "ignoreTimeScale": true } ],
          "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "MemoriesCount", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                          { "type": "TweenAnimation", "id": "MemoryBG", "animation": "Fade", "from": 1, "to": 0,
                            "duration": 0.5, "ease": "Linear", "autoPlay": false, "ignoreTimeScale": true } ],
          "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Info", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "OtherClue", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "LockerClue", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "OtherClueOkay", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Locker", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [
            { "name": "Left", "components": [ { "type": "RectTransform", "anchoredPosition": [-120, 0], "sizeDelta": [80, 80] },
                                              { "type": "Image" }, { "type": "Button" } ] },
            { "name": "Right", "components": [ { "type": "RectTransform", "anchoredPosition": [120, 0], "sizeDelta": [80, 80] },
                                               { "type": "Image" }, { "type": "Button" } ] } ] } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager",
        "_canvasGroup": { "ref": "HUD/Group" }, "actionButton": { "ref": "HUD/Group/Action" },
        "LighterButton": { "ref": "HUD/Group/LighterBtn" }, "_crossHair": { "ref": "HUD/Group/CrossHair" },
        "Canvas": { "ref": "HUD/Stay" }, "dialogueUI": { "ref": "HUD/Dialogue" },
        "dialogueText": { "ref": "HUD/Dialogue/Line" }, "dialogueText_Title": { "ref": "HUD/Dialogue/Title" },
        "continueButton_dialogue": { "ref": "HUD/Dialogue/Continue" }, "pausePanel": { "ref": "HUD/Pause" },
        "missionRewardText": { "ref": "HUD/Complete/Reward" }, "missionCompletePanel": { "ref": "HUD/Complete" },
        "missionFailedPanel": { "ref": "HUD/Failed" },
        "CluePanel": { "ref": "HUD/Clue" }, "ClueText": { "ref": "HUD/Clue/Text" }, "ClueOkayButton": { "ref": "HUD/Clue/Okay" },
        "MemoriesCountBg": { "ref": "HUD/MemoriesCount" }, "MemoryCountText": { "ref": "HUD/MemoriesCount/Text" },
        "MemoryTellerBg": { "ref": "HUD/MemoryTeller" }, "MemoryTellerText": { "ref": "HUD/MemoryTeller/Text" },
        "SettingPanel": { "ref": "HUD/Settings" }, "InfoBg": { "ref": "HUD/Info" }, "InfoText": { "ref": "HUD/Info/Text" },
        "AcquiredBg": { "ref": "HUD/Group/Acquired" }, "AcquiredText": { "ref": "HUD/Group/Acquired/Text" },
        "OtherClue": { "ref": "HUD/OtherClue" }, "LockerClue": { "ref": "HUD/LockerClue" },
        "OtherClueOkayButton": { "ref": "HUD/OtherClueOkay" }, "LockerUI": { "ref": "HUD/Locker" },
        "RightRotate": { "ref": "HUD/Locker/Right" }, "LeftRotate": { "ref": "HUD/Locker/Left" },
        "FireBtn": { "ref": "HUD/Group/Fire" }, "Gameplaybutton": { "ref": "HUD/Group/GameplayBtn" } } ] }
  ] })";

// Loads the HUD scene into `world` after registering the clips its catalogue names; runs the
// first frame (the starts) unless told not to.
inline void LoadHud(engine::World& world, const std::string& extraObjects = {}, bool firstFrame = true) {
    // The scene's sound catalogue names these four clips, so they are registered before it loads.
    // Each lasts 0.05 s, three frames at 1/60 s, which is why tests that wait six frames (0.1 s)
    // can count on the last sound being over. A sound added to the catalogue needs its clip name
    // here as well.
    for (const char* clip : {"ButtonClick", "LighterActive", "CallEnd", "AccentMusic"})
        world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate(clip, 0.05));
    // Turned on ahead of the load, so that sounds started during the load or the first frame are
    // logged too and Sounds can see them.
    world.log().EnableTrace("sound");
    // Works on a copy, because the scene constant is shared by the tests in a program and must
    // stay unchanged.
    std::string text = kHudScene;
    // The last ']' in the text closes the top-level "objects" array, so the insertion lands after
    // the UIManager object. The comma is added here: extraObjects must be one JSON object, or
    // several separated by commas, with no comma at either end. With an empty string nothing is
    // inserted, since a lone comma would spoil the JSON.
    if (!extraObjects.empty()) text.insert(text.rfind(']'), "," + extraObjects);
    // Single mode makes this the one loaded scene, so paths such as "HUD/Group" cannot match
    // objects left from an earlier load.
    auto r = world.scenes().LoadSceneFromText(text, "hud.json", engine::LoadMode::Single);
    // Joins the loader's errors one per line, so that a mistake in extraObjects shows its full
    // list in the failure message and not just a null scene.
    std::string all;
    for (const auto& e : r.errors) all += e + "\n";
    // A fatal assertion returns from this function only, which is also why it must return void. A
    // caller that goes on to use the scene's objects should test HasFatalFailure first, as the
    // rotate button test does.
    ASSERT_TRUE(r.scene) << all;
    // With firstFrame false the objects exist but their starts have not run, so a caller can add
    // listeners or change objects first and then run the frame itself.
    if (firstFrame) world.Run(1, 1.0f / 60.0f);
}

// Effects started with this clip so far.
inline int Sounds(engine::World& world, const std::string& clip) {
    // Counts over the whole log, which is not cleared between steps, so expected numbers are
    // running totals: 1 after a pause, 2 after the resume that follows.
    int n = 0;
    // Calling rfind with position 0 tests for a prefix without searching the rest of the text. The
    // " on" after the name keeps clips apart when one name begins with another: "CallEnd" does not
    // count an entry that starts with "CallEnding on".
    for (const auto& e : world.log().entries())
        if (e.level == "sound" && e.text.rfind(clip + " on", 0) == 0) ++n;
    return n;
}

// Fixture for tests that want the HUD already started. The helpers take paths from kHudScene, and
// several of them use the found object without a null check, so a path must name an object that
// still exists.
class HudTest : public GameWorld {
protected:
    // The world comes from the GameWorld constructor, so it is ready here. The UIManager is looked
    // up after the first frame, when its start has already bound the buttons.
    void SetUp() override {
        LoadHud(world);
        hud = Get<UIManager>("UIManager");
    }
    // Reads the object's own flag, not its parents': "HUD/Complete/Reward" reports true even while
    // "HUD/Complete" is hidden. To ask whether a panel is shown, name the panel itself.
    bool Active(const std::string& path) { return Find(path)->activeSelf(); }
    std::string TextOf(const std::string& path) { return Get<engine::Text>(path)->text; }
    // Gives the alpha of this one group, without multiplying in the groups above it.
    float Alpha(const std::string& path) { return Get<engine::CanvasGroup>(path)->alpha; }
    // ClickWidget returns an empty string when it has no complaint. That does not prove a handler
    // ran: the test with controls off clicks a button whose group ignores touches and gets an
    // empty string too, so tests check the effect of the click. The frame afterwards lets that
    // effect settle before the next check.
    void Click(const std::string& path) {
        ASSERT_EQ(engine::ClickWidget(world, *Find(path)), "");
        Frames(1);
    }
    // Runs frames until `seconds` of real time have passed since `start`.
    void Until(double start, double seconds) {
        while (world.time().realtimeSinceStartup() < start + seconds - 1e-6) Frames(1);
    }
    // Take this before the action to be timed and hand it to Until as the start. Real time runs on
    // while the game is paused, so such waits also end at time scale 0. The 1e-6 of slack in Until
    // keeps rounding in the summed frame steps from costing one extra frame.
    double Now() const { return world.time().realtimeSinceStartup(); }

    // Not owned. It dangles once the UIManager object is destroyed, so a test that destroys it
    // must not use this pointer afterwards.
    UIManager* hud = nullptr;
};

}  // namespace game::testing
