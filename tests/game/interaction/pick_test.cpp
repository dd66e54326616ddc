// The look-at detector: what it offers, what hides a prop, the HUD it writes, and the hop of a
// picked item to the hold position.
#include "engine/core/game_object.h"
#include "game/interaction/drawer.h"
#include "game/interaction/interactables.h"
#include "game/interaction/pickables.h"
#include "room.h"

namespace game {
namespace {

using testing::Prop;
using testing::Wall;

class PickTest : public testing::Room {};

// A prop is offered within the sweep's reach unless a wall hides it. The obstacle ray runs to
// half a unit short of the prop's pivot (not of the point the sphere touched), so the furniture
// a prop sits in does not hide it, and a prop closer than half a unit can never be hidden.
struct WallCase {
    const char* what;
    float propZ, propSize, wallZ;  // wallZ 0: no wall
    bool offered;
    friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.what; }
};

class PickWallTest : public testing::Room, public ::testing::WithParamInterface<WallCase> {};

TEST_P(PickWallTest, OfferedWithinReachUnlessAWallStandsMoreThanHalfAUnitShortOfThePivot) {
    const WallCase& c = GetParam();
    std::string props = Prop("Cabinet", c.propZ, R"({ "type": "interactables", "canInteract": true })", c.propSize);
    if (c.wallZ > 0) props += ",\n" + Wall("Wall", c.wallZ);
    Open(props);
    Frames(1);
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_EQ(Cleared(), !c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, PickWallTest,
    ::testing::Values(WallCase{"NoWall", 3, 1, 0, true},
                      // The box's face at 4.35 is past the sweep's 4 units and radius 0.2.
                      WallCase{"OutOfReach", 4.6f, 0.5f, 0, false}, WallCase{"WallHalfway", 3, 1, 1.5f, false},
                      // In front of the box (face at 2.5) but more than half a unit short of the pivot.
                      WallCase{"WallJustBeforeTheBox", 3, 1, 2.4f, false},
                      // Inside the box, within the last half unit.
                      WallCase{"WallInsideTheProp", 3, 1, 2.6f, true},
                      // Pivot 0.45 away: the ray has no positive length.
                      WallCase{"PropWithinHalfAUnit", 0.45f, 0.2f, 0.3f, true}),
    [](const ::testing::TestParamInfo<WallCase>& i) { return std::string(i.param.what); });

TEST_F(PickTest, PickableFoundOnAncestorButInteractableOnlyOnTheHitObject) {
    Open(R"({ "name": "Tongs", "transform": { "position": [0, 0, 2] }, "components": [ { "type": "Pickables" } ],
              "children": [ )" + Prop("Grip", 0, "") + R"( ] },
            { "name": "Cabinet", "transform": { "position": [3, 0, 0] }, "components": [ { "type": "interactables", "canInteract": true } ],
              "children": [ )" + Prop("Panel", 0, "") + R"( ] })");
    Frames(3);
    ASSERT_TRUE(Offered());
    ASSERT_EQ(pick->pickedItems.size(), 1u);
    EXPECT_EQ(pick->pickedItems[0].get(), Get<Pickables>("Tongs"));
    // Seen on three frames, logged once, without any press.
    EXPECT_EQ(Logs("Picked up: Tongs"), 1);
    EXPECT_FALSE(pick->IsPicked);

    // The child collider of a prop whose interactables sits on the parent: not offered.
    Face(90);
    Frames(1);
    EXPECT_TRUE(Cleared());
    EXPECT_EQ(pick->pickedItems.size(), 1u);
}

// Every frame the prop under the crosshair rebinds the button: code handlers are replaced, the
// scene's own stay; clearing only hides the button.
TEST_F(PickTest, ButtonIsBoundToTheLastPropTargetedAndKeepsItsSceneHandlers) {
    Open(Prop("Left", 2, R"({ "type": "Drawer", "canInteract": true })", 0.5f, -0.8f) + ",\n" +
         Prop("Right", 2, R"({ "type": "Drawer", "canInteract": true })", 0.5f, 0.8f));
    Face(-22);
    Frames(2);
    Face(22);
    Frames(2);
    ASSERT_TRUE(Offered());
    Face(180);
    Frames(1);
    EXPECT_TRUE(Cleared());
    Press();
    EXPECT_FALSE(Get<Drawer>("Left")->IsOpen());
    EXPECT_TRUE(Get<Drawer>("Right")->IsOpen());
    EXPECT_EQ(Get<engine::Text>("HUD/Wired")->text, "wired");
}

TEST_F(PickTest, DuringAHopNoPickableIsOfferedButAnInteractableOnTheSameObjectIs) {
    Open(Prop("Lighter", 2, R"({ "type": "Pickables" })") + ",\n" +
         Prop("Box", 2, R"({ "type": "Pickables" }, { "type": "Drawer", "canInteract": true })", 0.5f, 3));
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_TRUE(pick->IsPicked);
    EXPECT_EQ(pick->TempPickable.get(), Get<Pickables>("Lighter"));
    EXPECT_FALSE(ActionButton().activeSelf());

    Face(56.3f);
    Frames(1);
    ASSERT_TRUE(Offered());
    // The box was not handled as a pickable: not listed, and the press opens the drawer.
    EXPECT_EQ(pick->pickedItems.size(), 1u);
    Press();
    EXPECT_TRUE(Get<Drawer>("Box")->IsOpen());
    EXPECT_EQ(pick->TempPickable.get(), Get<Pickables>("Lighter"));

    // Once the hop is over the box's pickable is offered (the drawer is out of the offer now).
    Seconds(1);
    EXPECT_FALSE(pick->IsPicked);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(pick->pickedItems.size(), 2u);
}

// The hop ends where the hold position was when it started, then the item is put away there.
TEST_F(PickTest, PickedItemHopsToTheHoldPositionFixedAtTheStartIsPutAwayThereAndCanBeDropped) {
    Open(Prop("Lighter", 2, R"({ "type": "Pickables" })"));
    engine::Transform& hold = Find("Player/Camera/Hold")->transform();
    const engine::Vec3 start = hold.position();
    Press();
    EXPECT_EQ(Sounds("Pick"), 1);
    hold.SetPosition({5, 5, 5});
    Frames(50);  // 0.83 s: still flying
    EXPECT_TRUE(pick->IsPicked);
    EXPECT_TRUE(Find("Lighter")->activeSelf());
    Frames(5);
    engine::GameObject* item = Find("Player/Camera/Hold/Lighter");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_NEAR(glm::length(item->transform().position() - start), 0, 1e-4f);
    EXPECT_FALSE(pick->IsPicked);

    // Dropped: a root object again, where it was, still put away.
    pick->DropObject();
    EXPECT_FALSE(Find("Player/Camera/Hold/Lighter"));
    ASSERT_TRUE(Find("Lighter"));
    EXPECT_FALSE(Find("Lighter")->activeSelf());
    EXPECT_NEAR(glm::length(Find("Lighter")->transform().position() - start), 0, 1e-4f);
}

// An item destroyed on its way to the hold position never arrives; the pick-up ends all the
// same, so the next item can still be offered.
TEST_F(PickTest, ItemDestroyedInFlightStillEndsThePickUp) {
    Open(Prop("Lighter", 2, R"({ "type": "Pickables" })") + ",\n" +
         Prop("Tongs", 2, R"({ "type": "Pickables" })", 0.5f, 3));
    Press();
    Frames(10);
    ASSERT_TRUE(pick->IsPicked);
    world.Destroy(*Find("Lighter"));
    Frames(3);
    EXPECT_FALSE(pick->IsPicked);
    Face(56.3f);
    Frames(1);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(pick->pickedItems.size(), 2u);
}

TEST_F(PickTest, HudKeepsItsLastStateWhileDetectionIsOffAndAPressStillReachesTheProp) {
    Open(Prop("Drawer", 2, R"({ "type": "Drawer", "canInteract": true })"));
    ASSERT_TRUE(Offered());
    pick->CanInteract = false;
    Face(180);
    Frames(3);
    EXPECT_TRUE(Offered());
    Press();
    EXPECT_TRUE(Get<Drawer>("Drawer")->IsOpen());
    // The press hid the button itself; detection, still off, does not bring anything back.
    Face(0);
    Get<Drawer>("Drawer")->Caninteract(true);
    Frames(2);
    EXPECT_FALSE(ActionButton().activeSelf());
    EXPECT_EQ(Crosshair(), "ring");
    pick->CanInteract = true;
    Frames(1);
    EXPECT_TRUE(Offered());
}

TEST_F(PickTest, ReadingValueOrAnUnusableInteractableClearsTheHud) {
    Open(Prop("Drawer", 2, R"({ "type": "Drawer", "canInteract": true })"));
    ASSERT_TRUE(Offered());
    pick->isReadingValueFromCollider = true;
    Frames(1);
    EXPECT_TRUE(Cleared());
    pick->isReadingValueFromCollider = false;
    Frames(1);
    ASSERT_TRUE(Offered());
    Get<Drawer>("Drawer")->Caninteract(false);
    Frames(1);
    EXPECT_TRUE(Cleared());
}

TEST_F(PickTest, UseItemLooksTheNameUpExactlyInTheCarriedList) {
    Open(Prop("Crowbar", 2, R"({ "type": "Pickables" })"));
    auto* prop = Find("Player")->AddComponent<interactables>();
    for (auto [name, line] : {std::pair<const char*, const char*>{"Crowbar", "Using item: Crowbar"},
                              {"crowbar", "Item crowbar is not in inventory."},
                              {"Crow", "Item Crow is not in inventory."}}) {
        prop->ItemNameToUse = name;
        prop->UseItem(pick);
        EXPECT_TRUE(Logged(line)) << name;
    }
}

TEST_F(PickTest, AdjustItemsMovesTheItemAndItsActiveDescendantsToLayerSeven) {
    Open(R"({ "name": "Gun", "layer": 6, "transform": { "position": [0, 0, 9] }, "components": [ { "type": "Pickables" } ],
              "children": [ { "name": "Barrel", "layer": 6, "children": [ { "name": "Sight", "layer": 6 } ] },
                            { "name": "Spare", "layer": 6, "active": false } ] })");
    pick->TempPickable = Get<Pickables>("Gun");
    auto* prop = Find("Player")->AddComponent<interactables>();
    prop->AdjustItems(pick, true);
    EXPECT_EQ(Find("Gun")->layer(), 7);
    EXPECT_EQ(Find("Gun/Barrel")->layer(), 7);
    EXPECT_EQ(Find("Gun/Barrel/Sight")->layer(), 7);
    EXPECT_EQ(Find("Gun/Spare")->layer(), 6);
    EXPECT_TRUE(pick->IsPicked);
    EXPECT_TRUE(prop->canInteract);
}

}  // namespace
}  // namespace game
