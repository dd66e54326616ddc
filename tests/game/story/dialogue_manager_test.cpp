// Dialogue sequences: stepping lines with the continue button, the cameras and animators per
// line, the HUD and the player's control around the sequence.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera_brain.h"
#include "engine/character/first_person_controller.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_click.h"
#include "game/story/dialogue_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// Plays dialogue sequences in a small scene built from JSON text and checks what the player would
// see and hear around them. DialogueManagerTest loads the scene anew for each test, and its
// helpers read back texts, cameras, animator states and logged sounds. A sequence starts from the
// V key or from TriggerDialogue; after that the Continue button moves it on through a handler
// added in code. Two managers, Talk and Other, share one dialogue box, one button and the CamBen
// camera, so the tests also cover what one sequence may do while the other runs.
const char* kScene = R"({
  "scene": "Dialogue",
  "objects": [
    { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Player", "transform": { "position": [0, 1.5, 0] },
      "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ] },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
    { "name": "MainCamera", "tag": "MainCamera",
      "components": [ { "type": "Camera" }, { "type": "CameraBrain", "defaultBlend": { "style": "Linear", "seconds": 0.5 } } ] },
    { "name": "Cameras", "components": [ { "type": "CameraManager", "CameraBrain": { "ref": "MainCamera", "component": "CameraBrain" } } ] },
    { "name": "GameplayCam", "components": [ { "type": "VirtualCamera" } ] },
    { "name": "CamAda", "active": false, "transform": { "position": [2, 1.6, 3] }, "components": [ { "type": "VirtualCamera" } ] },
    { "name": "CamBen", "active": false, "transform": { "position": [-2, 1.6, 3] }, "components": [ { "type": "VirtualCamera" } ] },
    { "name": "Ada", "components": [ { "type": "Animator", "controller": { "defaultState": "idle", "states": ["idle", "talk", "wave"] } } ] },
    { "name": "Ben", "components": [ { "type": "Animator", "controller": { "defaultState": "idle", "states": ["idle", "talk", "wave"] } } ] },
    { "name": "AudioManager", "components": [
        { "type": "AudioSource" },
        { "type": "AudioManager", "Clip_1": { "ref": "AudioManager" }, "sounds": [ { "soundID": "ButtonClick", "audioClip": "ButtonClick" } ] } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] } ],
      "children": [
        { "name": "Group", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }, { "type": "CanvasGroup" } ] },
        { "name": "WiredClicks", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "name": "DialogueBox", "active": false,
          "components": [ { "type": "RectTransform", "anchoredPosition": [0, -180], "sizeDelta": [800, 160] } ],
          "children": [
            { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
            { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
            { "name": "Continue", "active": false,
              "components": [ { "type": "RectTransform", "anchoredPosition": [320, -40], "sizeDelta": [120, 50] },
                              { "type": "Image" },
                              { "type": "Button", "onClick": [ { "target": { "ref": "HUD/WiredClicks" }, "component": "Text",
                                                                 "op": "SetText", "arg": "wired" } ] } ] } ] } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager",
        "_canvasGroup": { "ref": "HUD/Group" }, "dialogueUI": { "ref": "HUD/DialogueBox" },
        "dialogueText": { "ref": "HUD/DialogueBox/Line" }, "dialogueText_Title": { "ref": "HUD/DialogueBox/Title" },
        "continueButton_dialogue": { "ref": "HUD/DialogueBox/Continue" } } ] },
    { "name": "Ended", "active": false },
    { "name": "Talk", "components": [ { "type": "DialogueManager",
        "dialogues": [
          { "name": "Ada", "dialogue": "Did you hear that?", "animationTrigger": "talk",
            "animator": { "ref": "Ada" }, "virtualCamera": { "ref": "CamAda" } },
          { "name": "Ben", "dialogue": "Only the wind.", "animationTrigger": "wave",
            "animator": { "ref": "Ben" }, "virtualCamera": { "ref": "CamBen" } } ],
        "blendStyle_Start": "Cut", "blendStyle_End": "EaseInOut",
        "OnAllDialoguesEnd": [ { "target": { "ref": "Ended" }, "component": "GameObject", "op": "SetActive", "arg": true } ] } ] },
    { "name": "Other", "components": [ { "type": "DialogueManager",
        "dialogues": [ { "name": "Cal", "dialogue": "Over here!", "virtualCamera": { "ref": "CamBen" } } ] } ] }
  ] })";

class DialogueManagerTest : public testing::GameWorld {
protected:
    // The scene's sound list names this clip, so it is registered before the load. The sound trace
    // is also on from the start, because Clicks counts the entries it writes to the log.
    void SetUp() override {
        world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate("ButtonClick", 0.01));
        world.log().EnableTrace("sound");
        Load(kScene);
        Frames(1);
        talk = Get<DialogueManager>("Talk");
    }
    // A failed ASSERT leaves just this helper, so the calling test records the failure and carries
    // on. ClickWidget reports success as an empty string. The frame afterwards gives the camera
    // brain and the animators an update before the caller reads them.
    void Click(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_TRUE(go);
        ASSERT_EQ(engine::ClickWidget(world, *go), "");
        Frames(1);
    }
    std::string TextOf(const std::string& path) { return Get<engine::Text>(path)->text; }
    bool Active(const std::string& path) { return Find(path)->activeSelf(); }
    std::string State(const std::string& path) { return Get<engine::Animator>(path)->currentState(); }
    // Returns a reference to the brain's live setting, so each call sees what the sequence has
    // written into it by then.
    const engine::BlendDefinition& Blend() { return Get<engine::CameraBrain>("MainCamera")->defaultBlend; }
    engine::VirtualCamera* Shown() { return Get<engine::CameraBrain>("MainCamera")->activeVirtualCamera(); }
    // The count runs from the start of the test and is not reset between lines, so the expected
    // values are running totals. Searching backwards from position 0 makes rfind a prefix test;
    // whatever follows "on" in the entry does not matter.
    int Clicks() {
        int n = 0;
        for (const auto& e : world.log().entries())
            if (e.level == "sound" && e.text.rfind("ButtonClick on", 0) == 0) ++n;
        return n;
    }
    // The group's alpha, its interactable flag and the player's control are checked as one unit: a
    // sequence takes the three together and has to give back all three.
    void ExpectHudHidden(bool hidden) {
        auto* group = Get<engine::CanvasGroup>("HUD/Group");
        EXPECT_FLOAT_EQ(group->alpha, hidden ? 0.0f : 1.0f);
        EXPECT_EQ(group->interactable, !hidden);
        EXPECT_EQ(Get<engine::FirstPersonController>("Player")->canControl, !hidden);
    }

    DialogueManager* talk = nullptr;
};

TEST_F(DialogueManagerTest, TwoLinesSteppedWithTheContinueButtonSwitchCamerasThenHandBackHudAndControl) {
    // Both speaker cameras start inactive, which leaves GameplayCam as the one to show. The
    // closing click has to lead back to it.
    EXPECT_EQ(Shown(), Get<engine::VirtualCamera>("GameplayCam"));
    // The V key triggers the sequence.
    world.get<engine::Input>().SetKey(engine::Key::V, true);
    Frames(1);
    world.get<engine::Input>().SetKey(engine::Key::V, false);
    Frames(1);

    EXPECT_TRUE(Active("HUD/DialogueBox"));
    EXPECT_TRUE(Active("HUD/DialogueBox/Continue"));
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Ada");
    EXPECT_EQ(TextOf("HUD/DialogueBox/Line"), "Did you hear that?");
    EXPECT_TRUE(Active("CamAda"));
    EXPECT_FALSE(Active("CamBen"));
    EXPECT_EQ(Shown(), Get<engine::VirtualCamera>("CamAda"));
    EXPECT_EQ(State("Ada"), "talk");
    EXPECT_EQ(State("Ben"), "idle");
    // The index points at the next line to show, not at the one on screen: 1 while Ada speaks, 2
    // while Ben speaks, and 0 again after the end.
    EXPECT_EQ(talk->currentDialogueIndex, 1);
    // Showing a line plays the click sound, even when a key and not the button started the
    // sequence. That makes one here and two after Ben's line.
    EXPECT_EQ(Clicks(), 1);
    ExpectHudHidden(true);
    // The start style cuts to the speaker; the blend's length is left alone.
    EXPECT_EQ(Blend().style, int(engine::BlendStyle::Cut));
    EXPECT_FLOAT_EQ(Blend().seconds, 0.5f);

    Click("HUD/DialogueBox/Continue");
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Ben");
    EXPECT_EQ(TextOf("HUD/DialogueBox/Line"), "Only the wind.");
    // Stepping on must switch the previous speaker's camera off as well as the new one on, or the
    // brain would have two active speaker cameras to choose from.
    EXPECT_FALSE(Active("CamAda"));
    EXPECT_TRUE(Active("CamBen"));
    EXPECT_EQ(Shown(), Get<engine::VirtualCamera>("CamBen"));
    EXPECT_EQ(State("Ada"), "idle");
    EXPECT_EQ(State("Ben"), "wave");
    EXPECT_EQ(Clicks(), 2);
    // Having the last line on screen is not yet the end; OnAllDialoguesEnd waits for the click
    // that closes it.
    EXPECT_FALSE(Active("Ended"));
    // Cross-fades in fixed time: 0.2 s back to idle, 0.1 s into the speaker's state.
    Frames(2);  // 3 frames since the click
    // Three frames at 60 per second are 0.05 s, so Ada's weight is 0.05 / 0.2 = 0.25 and Ben's is
    // 0.05 / 0.1 = 0.5. One frame more or less would move them by about 0.08 and 0.17, far outside
    // the 0.02 tolerance, so the number of frames run since the click matters.
    EXPECT_NEAR(Get<engine::Animator>("Ada")->blendWeight(), 0.05f / 0.2f, 0.02f);
    EXPECT_NEAR(Get<engine::Animator>("Ben")->blendWeight(), 0.05f / 0.1f, 0.02f);

    // The closing click: no line left, no click sound.
    Click("HUD/DialogueBox/Continue");
    EXPECT_FALSE(Active("HUD/DialogueBox"));
    EXPECT_FALSE(Active("CamAda"));
    EXPECT_FALSE(Active("CamBen"));
    EXPECT_EQ(Shown(), Get<engine::VirtualCamera>("GameplayCam"));
    EXPECT_EQ(talk->currentDialogueIndex, 0);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_TRUE(Active("Ended"));
    ExpectHudHidden(false);
    // The sequence leaves its own end style behind and does not restore the Linear style the scene
    // started with.
    EXPECT_EQ(Blend().style, int(engine::BlendStyle::EaseInOut));
    EXPECT_FLOAT_EQ(Blend().seconds, 0.5f);

    // It plays again from its first line.
    talk->TriggerDialogue();
    // No frame has run since the call: the title and the box are set inside TriggerDialogue
    // itself.
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Ada");
    EXPECT_TRUE(Active("HUD/DialogueBox"));
}

TEST_F(DialogueManagerTest, ContinueButtonCodeHandlersAreReplacedAndSceneWiredCallsKept) {
    auto* button = Get<engine::Button>("HUD/DialogueBox/Continue");
    int stale = 0;
    // Plays the part of a handler left on the button by other code. It has to be added before the
    // trigger, since starting the sequence is what clears it.
    button->onClick.AddListener([&] { ++stale; });

    talk->TriggerDialogue();
    // A trigger while the sequence runs changes nothing: no skipped line, no second handler.
    talk->TriggerDialogue();
    EXPECT_EQ(talk->currentDialogueIndex, 1);
    // The number covers handlers added in code. The SetText call wired in the scene still runs on
    // the click below, yet it is not part of this 1.
    EXPECT_EQ(button->onClick.listenerCount(), 1u);

    Click("HUD/DialogueBox/Continue");
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(TextOf("HUD/WiredClicks"), "wired");
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Ben");
    Click("HUD/DialogueBox/Continue");
    EXPECT_FALSE(talk->isRunning());

    // Triggered again, each click still steps one line, and a second sequence sharing the
    // button waits for the running one to end.
    auto* other = Get<DialogueManager>("Other");
    talk->TriggerDialogue();
    // Handlers must not pile up from one run to the next: with two of them a single click would
    // step two lines.
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    // The refused start must not touch what the two managers share: the title stays Ada's, and the
    // next click still steps Talk.
    other->TriggerDialogue();
    EXPECT_FALSE(other->isRunning());
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Ada");
    Click("HUD/DialogueBox/Continue");
    EXPECT_EQ(talk->currentDialogueIndex, 2);
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Ben");
    Click("HUD/DialogueBox/Continue");
    EXPECT_FALSE(talk->isRunning());

    other->TriggerDialogue();
    EXPECT_TRUE(other->isRunning());
    EXPECT_EQ(TextOf("HUD/DialogueBox/Title"), "Cal");
    // Both managers use CamBen. Talk switched it off when it closed, and Other switches it on
    // again for its own line.
    EXPECT_TRUE(Active("CamBen"));
    // Other has a single line, so its first click is already the closing one.
    Click("HUD/DialogueBox/Continue");
    EXPECT_FALSE(other->isRunning());
    EXPECT_EQ(talk->currentDialogueIndex, 0);  // the first sequence was not stepped
    EXPECT_FALSE(Active("HUD/DialogueBox"));
}

TEST_F(DialogueManagerTest, LineWithoutCameraOrAnimatorShowsGameplayCameraAndSendsOthersToIdle) {
    // Ben's line keeps its name and text and loses just its camera and animator, so any difference
    // from the full sequence comes from those two.
    talk->dialogues[1].virtualCamera = nullptr;
    talk->dialogues[1].animator = nullptr;
    talk->TriggerDialogue();
    Frames(1);
    EXPECT_EQ(State("Ada"), "talk");
    Click("HUD/DialogueBox/Continue");
    // Ada's camera has to go off even though the new line brings none to replace it; otherwise the
    // view would stay on her instead of returning to the gameplay camera.
    EXPECT_FALSE(Active("CamAda"));
    EXPECT_FALSE(Active("CamBen"));
    EXPECT_EQ(Shown(), Get<engine::VirtualCamera>("GameplayCam"));
    // Sending the previous speaker to idle does not depend on the new line having an animator.
    EXPECT_EQ(State("Ada"), "idle");
    EXPECT_EQ(TextOf("HUD/DialogueBox/Line"), "Only the wind.");
}

TEST_F(DialogueManagerTest, SequenceWithoutLinesClosesAtOnce) {
    // With an empty list the sequence opens and closes within the TriggerDialogue call, so the
    // checks need no frame. The end event still fires, and scene wiring that waits for it can go
    // on.
    talk->dialogues.clear();
    talk->TriggerDialogue();
    EXPECT_FALSE(Active("HUD/DialogueBox"));
    EXPECT_TRUE(Active("Ended"));
    // The click sound belongs to showing a line, and here none was shown.
    EXPECT_EQ(Clicks(), 0);
    ExpectHudHidden(false);
    EXPECT_FALSE(talk->isRunning());
}

}  // namespace
}  // namespace game
