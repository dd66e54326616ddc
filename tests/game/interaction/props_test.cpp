// The house's small props and the carried tools: the key that only the tongs can take, a memory
// counted once and away for 2 s of real time, clues, the tea maker and the phone, and the order
// in which each tool sets its story flag around its pick-up.
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/timeline/playable_director.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/chimpta_picked.h"
#include "game/interaction/clue_show.h"
#include "game/interaction/crowbar_pick.h"
#include "game/interaction/key_interact.h"
#include "game/interaction/lighter.h"
#include "game/interaction/memories_get.h"
#include "game/interaction/light_switch.h"
#include "game/interaction/phone_interact.h"
#include "game/interaction/screw_driver_pick.h"
#include "game/interaction/tea_maker.h"
#include "props_room.h"

namespace game {
namespace {

using testing::Prop;

class PropsTest : public testing::PropsRoom {};

// The same key is pressed three times: twice without the tongs, where nothing but the info line
// may change, and once after they are picked up.
TEST_F(PropsTest, KeyIsRefusedUntilTheTongsArePickedUpThenPlaysItsCutscene) {
    // The key declares its material inline under the name KeyMetal, and Spare asks for that
    // material by name. The two renderers therefore start from one material, which lets the test
    // tell a glow on the key's own copy from a glow on the shared one.
    Open(Prop("Key", 2,
              R"({ "type": "MeshRenderer", "materials": [ { "name": "KeyMetal" } ] },
                 { "type": "KeyInteract", "canInteract": true, "targetRenderer": { "ref": "Key" },
                   "KeypickTimeline": { "ref": "Key/Cutscene", "component": "TimelineController" } })",
              0.3f, 0,
              R"({ "name": "Cutscene", "components": [ { "type": "PlayableDirector", "timeline": { "duration": 1 } },
                   { "type": "TimelineController", "playableDirector": { "ref": "Key/Cutscene" } } ] })") +
         R"(, { "name": "Spare", "components": [ { "type": "MeshRenderer", "materials": [ "KeyMetal" ] } ] },
            { "name": "Tongs", "transform": { "position": [5, 0, 0] }, "components": [ { "type": "ChimptaPicked" } ] })");
    auto* key = Get<KeyInteract>("Key");
    auto* director = Get<engine::PlayableDirector>("Key/Cutscene");
    // The key's own material glows; the shared one the spare renderer draws with does not.
    ASSERT_TRUE(key->material());
    EXPECT_TRUE(key->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(Get<engine::MeshRenderer>("Spare")->sharedMaterial()->IsKeywordEnabled("_EMISSION"));
    ASSERT_TRUE(Offered());

    // The second round shows that a refusal leaves no trace: the button stays up, the key is still
    // unpicked and the same line appears again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Press();
        EXPECT_TRUE(Active("HUD/Info"));
        EXPECT_EQ(TextOf("HUD/Info/Line"), "Too Hot To Handle With Your Hands");
        EXPECT_TRUE(ActionButton().activeSelf());
        EXPECT_FALSE(pick->KeyPicked);
        EXPECT_FALSE(director->isPlaying());
        Seconds(2.1);  // the info line hides; the next press shows it again
        EXPECT_FALSE(Active("HUD/Info"));
    }

    // The tongs stand at x = 5, away from the view along z, so the test calls their click handler
    // directly instead of aiming at them. The camera keeps facing the key.
    Get<ChimptaPicked>("Tongs")->ClickItemBtn(pick);
    EXPECT_TRUE(pick->Chimtapicked);
    EXPECT_TRUE(Active("HUD/Acquired"));
    EXPECT_EQ(TextOf("HUD/Acquired/Line"), "''Kitchen tongs'' acquired");
    Seconds(1);  // the tongs' hop ends
    ASSERT_TRUE(Offered());

    Press();
    EXPECT_TRUE(director->isPlaying());
    EXPECT_TRUE(pick->KeyPicked);
    EXPECT_FALSE(key->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(ActionButton().activeSelf());
    // The key stays usable after success; what ends the offer at this point is the hidden button.
    EXPECT_TRUE(key->canInteract);
    EXPECT_FALSE(Active("HUD/Info"));
}

// Follows one memory through two presses: the first counts it and locks it for a while, the second
// shows the text again but must not raise the count.
TEST_F(PropsTest, MemoryIsCountedOnceAndLeavesTheOfferForTwoSecondsOfRealTime) {
    Open(Prop("Memory", 2, R"({ "type": "MemoriesGet", "canInteract": true, "TextToShow": "Her garden in May" })"));
    auto* memory = Get<MemoriesGet>("Memory");
    auto* ui = Get<UIManager>("UIManager");
    ASSERT_TRUE(Offered());

    Press();
    EXPECT_TRUE(Active("HUD/Memory"));
    EXPECT_EQ(TextOf("HUD/Memory/Line"), "Her garden in May");
    EXPECT_TRUE(ActionButton().activeSelf());  // left for the detector to clear
    EXPECT_FALSE(memory->canInteract);
    world.time().SetTimeScale(0);  // paused: the wait is real time all the same
    Frames(1);
    EXPECT_TRUE(Cleared());
    // Together with the frame above, about 1.92 s have passed, just short of the two seconds; the
    // next 0.15 s bring it to about 2.07 s, just past them.
    Seconds(1.9);
    EXPECT_FALSE(memory->canInteract);
    Seconds(0.15);
    EXPECT_TRUE(memory->canInteract);
    EXPECT_EQ(ui->memoriesCount(), 1);
    world.time().SetTimeScale(1);

    Seconds(4);  // the notices go
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_EQ(TextOf("HUD/Memory/Line"), "Her garden in May");
    // Runs well past the second lock as well, so a count added late would still be caught below.
    Seconds(5);
    EXPECT_EQ(ui->memoriesCount(), 1);
    EXPECT_TRUE(memory->alreadyCount());
}

// One row of the clue table: the two flags are written into the scene, and `panel` is the path of
// the only panel that may open.
struct ClueCase {
    const char* what;
    bool IsCustom, LockerClue;
    const char* panel;
    // GoogleTest finds this by argument lookup and prints the case's name instead of the struct's
    // raw bytes.
    friend void PrintTo(const ClueCase& c, std::ostream* os) { *os << c.what; }
};

class ClueTest : public testing::PropsRoom, public ::testing::WithParamInterface<ClueCase> {};

TEST_P(ClueTest, ShowsExactlyOnePanelAndStaysOnOffer) {
    const ClueCase& c = GetParam();
    Open(Prop("Note", 2, std::string(R"({ "type": "ClueShow", "canInteract": true, "Clue": "Under the stairs", )") +
                             R"("IsCustom": )" + (c.IsCustom ? "true" : "false") + R"(, "LockerClue": )" +
                             (c.LockerClue ? "true" : "false") + " }"));
    Press();
    // Checks the closed panels as well as the open one. For the Locker case the expected values
    // are false, false, true.
    for (const char* panel : {"HUD/Clue", "HUD/OtherClue", "HUD/LockerClue"})
        EXPECT_EQ(Active(panel), std::string(panel) == c.panel) << panel;
    // Only HUD/Clue has a text line in this scene; the other two panels are bare.
    if (std::string(c.panel) == "HUD/Clue") {
        EXPECT_EQ(TextOf("HUD/Clue/Line"), "Under the stairs");
    }
    EXPECT_EQ(Sounds("Clue"), 1);
    // The detector needs a frame after the press to decide the offer again.
    Frames(1);
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(Get<ClueShow>("Note")->canInteract);
}

// The last case sets both flags, so it is the one that fixes which of them is looked at first. The
// lambda turns `what` into part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clues, ClueTest,
                         ::testing::Values(ClueCase{"Plain", false, false, "HUD/Clue"},
                                           ClueCase{"Locker", false, true, "HUD/LockerClue"},
                                           ClueCase{"CustomWinsOverLocker", true, true, "HUD/OtherClue"}),
                         [](const ::testing::TestParamInfo<ClueCase>& i) { return std::string(i.param.what); });

TEST_F(PropsTest, TeaMakerAndPhoneAreUsedOnce) {
    // The pot's tween has autoPlay off, so any movement comes from the press. The phone stands at
    // x = 3, z = 2, out of the straight-ahead view, so the two props are offered one at a time.
    Open(Prop("TeaMaker", 2, R"({ "type": "TeaMaker", "canInteract": true, "TeaMakerObj": { "ref": "TeaMaker/Pot" } })", 0.5f,
              0,
              R"({ "name": "Pot", "components": [ { "type": "TweenAnimation", "id": "MoveTeamaker", "animation": "LocalMove",
                   "to": [0, 0, 0.3], "duration": 0.5, "autoPlay": false } ] })") +
         ",\n" + Prop("Phone", 2, R"({ "type": "PhoneInteract", "Text": "Get out of my house." })", 0.5f, 3));
    auto* tea = Get<TeaMaker>("TeaMaker");
    int completed = 0;
    tea->CompleteEvent.AddListener([&] { ++completed; });
    Press();
    EXPECT_FALSE(ActionButton().activeSelf());
    EXPECT_FALSE(tea->canInteract);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Sounds("CattleMove"), 1);
    // Longer than the tween's 0.5 s, so the pot must have reached its end at z = 0.3.
    Seconds(0.6);
    EXPECT_NEAR(Find("TeaMaker/Pot")->transform().localPosition().z, 0.3f, 1e-4f);
    EXPECT_TRUE(Cleared());

    // The phone is not on offer until its call's trigger makes it usable.
    Face(56.3f);  // towards (3, 0, 2)
    Frames(1);
    EXPECT_TRUE(Cleared());
    auto* phone = Get<PhoneInteract>("Phone");
    // The test plays the part of the trigger by setting the flag itself.
    phone->canInteract = true;
    Frames(1);
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_TRUE(Get<UIManager>("UIManager")->IsPhoneCall);
    EXPECT_EQ(TextOf("HUD/Info/Line"), "Get out of my house.");
    EXPECT_FALSE(phone->canInteract);
    EXPECT_EQ(Sounds("Phonewispering"), 1);
    // The two waits bracket the hiding time: the line is still up at 4.9 s and gone by 5.1 s.
    Seconds(4.9);
    EXPECT_TRUE(Active("HUD/Info"));  // a call's line stays longer than an ordinary one
    Seconds(0.2);
    EXPECT_FALSE(Active("HUD/Info"));
    EXPECT_EQ(Sounds("CallEnd"), 1);
}

// Some tools set their flag before the pick-up runs (so OnPick already sees it), others after.
struct ToolCase {
    // Serves twice: as the component type written into the scene and as the test's name.
    const char* type;
    // A pointer to a member of Pick, so one test body can read whichever flag the case names.
    bool Pick::*flag;
    // True when the flag must already be set while OnPick runs, false when it must still be clear
    // then.
    bool setBeforePickUp;
    friend void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.type; }
};

class ToolTest : public testing::PropsRoom, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolTest, SetsItsOwnFlagOnItsSideOfThePickUp) {
    const ToolCase& c = GetParam();
    Open(Prop("Tool", 2, std::string(R"({ "type": ")") + c.type + R"(" })", 0.3f));
    // Fetched through the base type Pickables, so the same line works for each tool.
    auto* item = Find("Tool")->GetComponent<Pickables>();
    int fired = 0;
    bool flagAtPick = false;
    // Samples the flag from inside the event. After Press has returned the flag is set either way,
    // and the order could no longer be told.
    item->OnPick.AddListener([&] {
        ++fired;
        flagAtPick = pick->*c.flag;
    });
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(flagAtPick, c.setBeforePickUp);
    EXPECT_EQ(Sounds("Pick"), 1);
    EXPECT_TRUE(pick->IsPicked);
    // Walks the five story flags and expects only the tool's own to be set. KeyPicked belongs to
    // none of the cases, so it must stay false throughout.
    for (bool Pick::*f : {&Pick::LighterPick, &Pick::Chimtapicked, &Pick::CrowbarPicked, &Pick::ScrewDriverPicked,
                          &Pick::KeyPicked})
        EXPECT_EQ(pick->*f, f == c.flag);
    // Only the lighter brings up the HUD's lighter button.
    EXPECT_EQ(Active("HUD/Lighter"), c.flag == &Pick::LighterPick);
}

// A new tool needs a row here, and if it brings a new Pick flag, that flag must also join the list
// in the test above.
INSTANTIATE_TEST_SUITE_P(Tools, ToolTest,
                         ::testing::Values(ToolCase{"Lighter", &Pick::LighterPick, false},
                                           ToolCase{"ChimptaPicked", &Pick::Chimtapicked, false},
                                           ToolCase{"CrowbarPick", &Pick::CrowbarPicked, true},
                                           ToolCase{"ScrewDriverPick", &Pick::ScrewDriverPicked, true}),
                         [](const ::testing::TestParamInfo<ToolCase>& i) { return std::string(i.param.type); });

// LightNum 0 picks Lamp, the single entry of Lights. The switch stands off to the side at x = 4,
// so the press reaches the screwdriver and the light can only come on through LightObj.
TEST_F(PropsTest, ScrewdriverTurnsItsSwitchsLightOnBeforeTheHop) {
    Open(R"({ "name": "Lamp", "active": false, "components": [ { "type": "Light" } ] },
            { "name": "Lights", "components": [ { "type": "LightManager", "Lights": [ { "ref": "Lamp" } ] } ] },
            { "name": "Switch", "transform": { "position": [4, 0, 0] },
              "components": [ { "type": "LightSwitch", "canInteract": true, "LightNum": 0 } ] },)" +
         Prop("Screwdriver", 2, R"({ "type": "ScrewDriverPick", "LightObj": { "ref": "Switch" } })", 0.3f));
    auto* sw = Get<LightSwitch>("Switch");
    // Both start at the opposite of what is expected, so the checks below fail if the listener
    // never runs.
    bool lampAtPick = false, switchOfferedAtPick = true;
    Get<ScrewDriverPick>("Screwdriver")->OnPick.AddListener([&] {
        lampAtPick = Find("Lamp")->activeSelf();
        switchOfferedAtPick = sw->canInteract;
    });
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_TRUE(lampAtPick);
    // Turning the light on also takes the switch out of the offer, and that too must have happened
    // by the time OnPick fires.
    EXPECT_FALSE(switchOfferedAtPick);
    EXPECT_TRUE(sw->lightOn());
    EXPECT_TRUE(pick->ScrewDriverPicked);
}

}  // namespace
}  // namespace game
