// Doors and drawers: the side a door is pressed from, wrong-way doors, locked doors, the story
// doors' gates, and the drawer's slides.
#include <cmath>

#include "engine/anim/tween_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "game/interaction/cupboard_interact.h"
#include "game/interaction/door.h"
#include "game/interaction/drawer.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"
#include "room.h"

namespace game {
namespace {

using testing::Prop;

// The door's heading in (-180, 180].
float Heading(const engine::GameObject& go) {
    float y = go.transform().localEulerAngles().y;
    while (y > 180) y -= 360;
    return y;
}

constexpr const char* kValues = R"("Values": [ { "open": 80, "Close": 10 }, { "open": -70, "Close": -20 } ])";

struct SideCase {
    const char* what;
    bool wrongWay;
    float playerYaw;      // the door faces 0
    float first, second;  // headings after the first and the second press
    const char* sound;    // played once per press, or null
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.what; }
};

class DoorSideTest : public testing::Room, public ::testing::WithParamInterface<SideCase> {};

TEST_P(DoorSideTest, PressesSwingToTheAnglesOfTheSidePressedFrom) {
    const SideCase& c = GetParam();
    Open(Prop("Door", 2, std::string(R"({ "type": "Door", "canInteract": true, "IsWrongWay": )") +
                             (c.wrongWay ? "true" : "false") + ", " + kValues + " }"));
    Face(c.playerYaw);
    auto* door = Get<Door>("Door");
    const float heading[2] = {c.first, c.second};
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        door->SetItemBtn(pick);
        EXPECT_EQ(door->isOpenState(), press == 0);
        Seconds(1.1);
        EXPECT_NEAR(Heading(*Find("Door")), heading[press], 0.01f);
    }
    for (const char* s : {"DoorOpen", "DoorClose"})
        EXPECT_EQ(Sounds(s), c.sound && std::string(c.sound) == s ? 2 : 0) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Sides, DoorSideTest,
    ::testing::Values(SideCase{"AlongTheDoor", false, 0, -70, -20, "DoorOpen"},
                      SideCase{"AgainstTheDoor", false, 180, 80, 10, "DoorOpen"},
                      // Side-on: the state flips, nothing moves.
                      SideCase{"SideOn", false, 90, 0, 0, nullptr},
                      // Mounted reversed: the pairs trade sides and roles, and it always sounds DoorClose.
                      SideCase{"WrongWayAgainst", true, 180, -20, -70, "DoorClose"},
                      SideCase{"WrongWayAlong", true, 0, 10, 80, "DoorClose"},
                      SideCase{"WrongWaySideOn", true, 90, 0, 0, "DoorClose"}),
    [](const ::testing::TestParamInfo<SideCase>& i) { return std::string(i.param.what); });

class DoorTest : public testing::Room {};

TEST_F(DoorTest, LockedDoorShowsItsTextFiresItsEventsAndRattlesWithoutSwinging) {
    Open(Prop("Door", 2, std::string(R"({ "type": "Door", "canInteract": true, "Islocked": true, "CanShowText": true,
            "Text": "It's locked.", "CanEventPlay": true, "DoorHandle": { "ref": "Door/Handle" },
            "CompleteEvent": [ { "target": { "ref": "Knock" }, "component": "GameObject", "op": "SetActive", "arg": true } ], )") +
                             kValues + " }",
              0.5f, 0,
              R"({ "name": "Handle", "components": [ { "type": "TweenAnimation", "id": "HandleRotate",
                   "animation": "LocalRotate", "to": [0, 0, -30], "duration": 0.2, "autoPlay": false } ] })") +
         R"(, { "name": "Knock", "active": false })");
    engine::GameObject& door = *Find("Door");
    auto* rattle = Get<engine::TweenAnimation>("Door/Handle");
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_FALSE(ActionButton().activeSelf());
    EXPECT_EQ(Get<engine::Text>("HUD/Info/Line")->text, "It's locked.");
    EXPECT_TRUE(Find("Knock")->activeSelf());
    EXPECT_TRUE(rattle->IsPlaying());
    EXPECT_EQ(Sounds("DoorHandle"), 1);
    Seconds(1.1);
    EXPECT_NEAR(Heading(door), 0, 0.01f);
    EXPECT_FALSE(Get<Door>("Door")->isOpenState());
    EXPECT_EQ(Sounds("DoorOpen"), 0);

    // The main-door line replaces the door's own at once.
    Get<Door>("Door")->IsMainDoor = true;
    Press();
    EXPECT_EQ(Get<engine::Text>("HUD/Info/Line")->text, Door::kMainDoorLine);
    EXPECT_EQ(Sounds("DoorHandle"), 2);
}

// A door missing the pair for the side it is pressed from is a scene-data fault (the checker
// reports it); at run time it flips its state and stays where it is.
TEST_F(DoorTest, DoorWithoutThePairForTheSidePressedFromStaysPut) {
    Open(Prop("Door", 2, R"({ "type": "Door", "canInteract": true, "Values": [ { "open": 80, "Close": 10 } ] })"));
    auto* door = Get<Door>("Door");
    door->SetItemBtn(pick);
    Seconds(1.1);
    EXPECT_TRUE(door->isOpenState());
    EXPECT_NEAR(Heading(*Find("Door")), 0, 0.01f);
    // The side that has its pair still swings.
    Face(180);
    door->SetItemBtn(pick);
    door->SetItemBtn(pick);
    Seconds(1.1);
    EXPECT_NEAR(Heading(*Find("Door")), 80, 0.01f);
}

// The antagonist's door opens with the key only while the crowbar has not been picked up; a
// refused press rattles and takes the door out of the offer for a second.
TEST_F(DoorTest, VessaRoomsDoorUnlocksWithTheKeyOnlyBeforeTheCrowbar) {
    struct Case {
        bool key, crowbar, unlocks;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    std::string props;
    for (int i = 0; i < 4; ++i)
        props += (i ? ",\n" : "") + Prop("Door" + std::to_string(i), 9,
                                         std::string(R"({ "type": "VessaRoomsDoor", "canInteract": true, "Islocked": true, )") +
                                             kValues + " }");
    Open(props);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* door = Get<VessaRoomsDoor>("Door" + std::to_string(i));
        pick->KeyPicked = cases[i].key;
        pick->CrowbarPicked = cases[i].crowbar;
        ActionButton().SetActive(true);
        const int rattles = Sounds("DoorHandle");
        door->SetItemBtn(pick);
        EXPECT_EQ(!door->Islocked, cases[i].unlocks);
        EXPECT_EQ(Sounds("DoorHandle") - rattles, cases[i].unlocks ? 0 : 1);
        EXPECT_EQ(ActionButton().activeSelf(), cases[i].unlocks);
        EXPECT_EQ(door->canInteract, cases[i].unlocks);
        EXPECT_FALSE(door->isOpenState());
        Seconds(1.05);
        EXPECT_TRUE(door->canInteract);
    }
}

// Scene wiring turns a door through its operations; the angles of the custom turns come as text
// "x, y, z", and text that is not three numbers is refused with an error naming the door.
TEST_F(DoorTest, WiredTurnsGoToTheGivenAnglesAndTheRoomDoorClosesToTheNegatedOnes) {
    Open(Prop("Door", 2, std::string(R"({ "type": "VessaRoomsDoor", "RotationVal": [0, 40, 0], )") + kValues + " }"));
    const engine::TypeInfo* type = world.types().find("VessaRoomsDoor");
    ASSERT_TRUE(type);
    auto* door = Get<VessaRoomsDoor>("Door");
    struct Step {
        const char* op;
        engine::Value arg;
        float heading;
    } steps[] = {{"DoorOpen", {}, 40}, {"Doorclose", {}, -40}, {"CustomDoorOpen", std::string("0, 25, 0"), 25},
                 {"CustomDoorClose", std::string("[0, -15, 0]"), -15}, {"CustomDoorOpen", std::string("wide"), -15}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.op);
        const engine::OpInfo* op = type->FindOp(step.op);
        ASSERT_TRUE(op);
        op->call(*door, step.arg);
        Seconds(1.1);
        EXPECT_NEAR(Heading(*Find("Door")), step.heading, 0.01f);
    }
    EXPECT_TRUE(Logged(R"(Door.CustomDoorOpen on "Door": expected three angles "x, y, z", got "wide")"));
}

TEST_F(DoorTest, WashroomDoorAndCupboardWaitForTheirTools) {
    Open(Prop("Washroom", 9, std::string(R"({ "type": "WashroomDoor", "canInteract": true, "CanShowText": true,
            "Text": "Something blocks it.", "ActiveObject": { "ref": "Scratch" }, )") + kValues + " }") + ",\n" +
         Prop("Cupboard", 9, R"({ "type": "CupboardInteract", "canInteract": true, "Text": "Screwed shut.",
            "CompleteEvent": [ { "target": { "ref": "Opened" }, "component": "GameObject", "op": "SetActive", "arg": true } ] })",
              0.5f, 3) +
         R"(, { "name": "Scratch", "active": false }, { "name": "Opened", "active": false })");
    auto* washroom = Get<WashroomDoor>("Washroom");
    auto* cupboard = Get<CupboardInteract>("Cupboard");
    auto* line = Get<engine::Text>("HUD/Info/Line");

    ActionButton().SetActive(true);
    washroom->SetItemBtn(pick);
    EXPECT_EQ(line->text, "Something blocks it.");
    EXPECT_TRUE(Find("Scratch")->activeSelf());
    EXPECT_TRUE(ActionButton().activeSelf());
    pick->CrowbarPicked = true;
    washroom->SetItemBtn(pick);
    EXPECT_TRUE(washroom->OpenedRoom);
    EXPECT_FALSE(washroom->isOpenState());
    // From now on a plain door, without the line.
    Seconds(2.1);
    washroom->SetItemBtn(pick);
    EXPECT_FALSE(washroom->CanShowText);
    EXPECT_TRUE(washroom->isOpenState());
    EXPECT_EQ(line->text, "");

    ActionButton().SetActive(true);
    cupboard->SetItemBtn(pick);
    EXPECT_EQ(line->text, "Screwed shut.");
    EXPECT_FALSE(ActionButton().activeSelf());
    EXPECT_TRUE(cupboard->canInteract);
    pick->ScrewDriverPicked = true;
    cupboard->SetItemBtn(pick);
    EXPECT_FALSE(cupboard->canInteract);
    EXPECT_TRUE(Find("Opened")->activeSelf());
    EXPECT_FALSE(cupboard->isOpenState());
}

// Two axis flags start two tweens of the whole local position, in the order x then z, each
// holding the other coordinates where they stood; each completion fires the event.
TEST_F(DoorTest, DrawerSlidesPerAxisFlagFiringItsEventPerTweenAndClosesToTheOrigin) {
    Open(Prop("Drawer", 2, R"({ "type": "Drawer", "canInteract": true, "Door": { "ref": "Drawer/Front" },
            "m_DoorType": "Close", "MovePos": 0.4, "X": true, "Z": true })",
              0.5f, 0, R"({ "name": "Front", "transform": { "position": [0.1, 0.2, 0.3] } })"));
    engine::Transform& front = Find("Drawer/Front")->transform();
    auto* drawer = Get<Drawer>("Drawer");
    int completed = 0;
    drawer->CompleteEvent.AddListener([&] { ++completed; });
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_TRUE(drawer->IsOpen());
    EXPECT_FALSE(drawer->canInteract);
    EXPECT_EQ(Sounds("DrawerOpen"), 1);
    Seconds(1.1);
    EXPECT_EQ(completed, 2);
    EXPECT_NEAR(glm::length(front.localPosition() - engine::Vec3(0.1f, 0.2f, -0.4f)), 0, 1e-4f);
    EXPECT_TRUE(Cleared());

    drawer->SetItemBtn(pick);
    EXPECT_FALSE(drawer->IsOpen());
    Seconds(1.1);
    EXPECT_NEAR(glm::length(front.localPosition()), 0, 1e-4f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Sounds("DrawerOpen"), 1);
}

}  // namespace
}  // namespace game
