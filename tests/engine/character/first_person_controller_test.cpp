// The first-person controller walking a capsule over a floor, through the real physics module.
#include "engine/character/first_person_controller.h"

#include <gtest/gtest.h>

#include "engine/character/character_types.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_types.h"

namespace engine {
namespace {

// Sixty frames make one second of game time, so the distance covered by Run(60) reads directly as
// a speed in units per second.
constexpr float kDt = 1.0f / 60.0f;

// The members are initialised in declaration order: the registry first, then the world built from
// it, then the Input reference taken from that world. The constructor body fills the registry
// before it adds the first component, and the pointers it sets stay owned by the world.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        registerPhysicsTypes(types);
        registerCharacterTypes(types);
        // The box is 1 unit tall and centred at y = -0.5, so its top lies at y = 0. That is why a
        // standing player is expected at pos().y near 0.
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& p = world.CreateObject("Player");
        // Starts 0.1 above the floor, so the player has to drop a little before it counts as
        // grounded.
        p.transform().SetPosition({0, 0.1f, 0});
        // The body goes on before the controller. A controller that finds no CharacterController
        // adds one and logs a warning, which would break the empty log that StandsOnTheFloorAtRest
        // expects.
        body = p.AddComponent<CharacterController>();
        fpc = p.AddComponent<FirstPersonController>();
        GameObject& h = world.CreateObject("Head");
        h.transform().SetParent(&p.transform(), false);
        h.transform().SetLocalPosition({0, 1.6f, 0});
        head = &h.transform();
        fpc->head = head;
        Run(10);  // settle on the floor
    }

    // Position is the centre of the box and size its full extent, so a face lies half a size away
    // from the position.
    GameObject& Box(const char* name, Vec3 position, Vec3 size) {
        GameObject& g = world.CreateObject(name);
        g.transform().SetPosition(position);
        g.AddComponent<BoxCollider>()->size = size;
        return g;
    }
    void Run(int frames) { world.Run(frames, kDt); }
    Vec3 pos() const { return fpc->transform().position(); }

    TypeRegistry types;
    World world{types};
    Input& in = world.get<Input>();
    CharacterController* body = nullptr;
    FirstPersonController* fpc = nullptr;
    Transform* head = nullptr;
};

TEST_F(ControllerTest, StandsOnTheFloorAtRest) {
    EXPECT_TRUE(fpc->isGrounded());
    EXPECT_NEAR(pos().y, 0.0f, 0.05f);
    EXPECT_FALSE(fpc->isWalking());
    EXPECT_EQ(world.log().entries().size(), 0u);
}

// Heading turns from +z towards +x: 0 degrees faces +z, 90 faces +x and 180 faces -z. The stick is
// read relative to that, so at heading 90 a stick pushed left (-1, 0) travels along +z.
TEST_F(ControllerTest, WalksRelativeToItsHeadingAtWalkSpeed) {
    struct Case {
        float heading;
        Vec2 stick;     // Horizontal, Vertical
        Vec3 expected;  // direction of travel
    };
    const Case cases[] = {
        {0, {0, 1}, {0, 0, 1}},  {90, {0, 1}, {1, 0, 0}},  {180, {0, 1}, {0, 0, -1}},
        {0, {1, 0}, {1, 0, 0}},  {90, {-1, 0}, {0, 0, 1}}, {0, {1, 1}, {0.7071f, 0, 0.7071f}},  // no faster diagonally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.heading));
        fpc->SetHeading(c.heading);
        EXPECT_NEAR(fpc->heading(), c.heading, 1e-3f);
        // The player is not put back between cases. Each case measures from its own start, and the
        // 40 unit floor leaves room for all the walks.
        const Vec3 start = pos();
        in.SetAxisOverride("Horizontal", c.stick.x);
        in.SetAxisOverride("Vertical", c.stick.y);
        Run(60);
        const Vec3 d = pos() - start;
        // One second at 3 units per second. For the diagonal stick {1, 1} each axis gets 0.7071 *
        // 3 = 2.12, which is again 3 units in total; without the length limit it would be 3 on
        // each axis.
        EXPECT_NEAR(d.x, c.expected.x * 3, 0.1f);
        EXPECT_NEAR(d.z, c.expected.z * 3, 0.1f);
        EXPECT_NEAR(d.y, 0, 0.02f);
        EXPECT_TRUE(fpc->isWalking());
        EXPECT_FALSE(fpc->isSprinting());
        in.ClearAxisOverrides();
        // Lets the controller see the released stick, so the walking state drops and the next case
        // begins at rest.
        Run(2);
        EXPECT_FALSE(fpc->isWalking());
    }
}

TEST_F(ControllerTest, SprintIsFasterAndCrouchSlower) {
    struct Case {
        Key key;
        float speed;
        bool sprinting, crouching;
    };
    // The speed column is in units per second, to be compared with the 3 of a plain walk. Either
    // Shift key sprints.
    const Case cases[] = {{Key::LeftShift, 5, true, false}, {Key::RightShift, 5, true, false}, {Key::C, 1.5f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyName(c.key));
        in.SetKey(c.key, true);
        in.SetKey(Key::W, true);
        // The frame in which the key state changes is run before the start position is taken, so
        // the measured second lies wholly at the new speed.
        Run(1);
        const Vec3 start = pos();
        Run(60);
        EXPECT_NEAR(glm::length(pos() - start), c.speed, 0.1f);
        EXPECT_EQ(fpc->isSprinting(), c.sprinting);
        EXPECT_EQ(fpc->isCrouching(), c.crouching);
        EXPECT_TRUE(fpc->isWalking());
        in.ReleaseAll();
        // With nothing overhead, two frames are enough for the crouch to end as well; the ceiling
        // test further down covers the case where it may not.
        Run(2);
        EXPECT_FALSE(fpc->isSprinting());
        EXPECT_FALSE(fpc->isCrouching());
    }
}

TEST_F(ControllerTest, WallStopsTheBodyAndPushingIntoItIsNotWalking) {
    Box("Wall", {0, 1, 2.1f}, {10, 2, 0.2f});  // its near face at z = 2
    in.SetKey(Key::W, true);
    // Two seconds would carry a free walker 6 units, far beyond the wall at z = 2, so the body is
    // still pushing against it when the checks run.
    Run(120);
    // The position is the capsule's axis, so its front surface is one radius further on. The small
    // slack allows for rounding in the contact.
    EXPECT_LE(pos().z + body->radius, 2.0f + 1e-3f);
    // Shows that the player really reached the wall and did not stop early for some other reason.
    EXPECT_GT(pos().z, 1.5f);
    EXPECT_FALSE(fpc->isWalking());
    // Sliding along it at an angle still walks.
    fpc->SetHeading(45);
    // At 45 degrees each axis gets 3 * 0.7071 = 2.12 units per second. The wall takes the z part;
    // the x part alone would give about 1.06 units in half a second, so 0.5 is a loose lower
    // bound.
    Run(30);
    EXPECT_TRUE(fpc->isWalking());
    EXPECT_GT(pos().x, 0.5f);
    EXPECT_LE(pos().z + body->radius, 2.0f + 1e-3f);
}

TEST_F(ControllerTest, MovementSwitchStopsWalkingButNotLooking) {
    fpc->SetCanMove(false);
    in.SetKey(Key::W, true);
    in.SetKey(Key::Space, true);
    in.SetAxisOverride("Mouse X", 5);  // × lookSensitivity 2 = 10 degrees a frame
    const Vec3 start = pos();
    // Three frames at 10 degrees each give the heading of 30 expected below.
    Run(3);
    EXPECT_NEAR(fpc->heading(), 30, 1e-3f);
    EXPECT_NEAR(fpc->transform().eulerAngles().y, 30, 1e-3f);  // the body turns with it
    EXPECT_LT(glm::length(pos() - start), 1e-3f);              // no walk, no jump
    EXPECT_FALSE(fpc->isWalking());
    fpc->SetCanMove(true);
    // Ends the mouse turn, so that the walk which follows keeps one heading. W is still held, and
    // half a second at 3 units per second gives up to 1.5 units against the 1.0 asked for.
    in.ClearAxisOverrides();
    Run(30);
    EXPECT_GT(glm::length(pos() - start), 1.0f);
}

TEST_F(ControllerTest, ControlSwitchStopsEverythingButGravity) {
    // Lifted 2 units off the floor, so that gravity has something to do while the controls are
    // off.
    fpc->transform().SetPosition({0, 2, 0});
    fpc->SetCanControl(false);
    in.SetKey(Key::W, true);
    in.SetAxisOverride("Mouse X", 5);
    Run(60);
    EXPECT_NEAR(pos().x, 0, 1e-3f);
    EXPECT_NEAR(pos().z, 0, 1e-3f);
    EXPECT_NEAR(pos().y, 0, 0.05f);  // fell to the floor
    EXPECT_TRUE(fpc->isGrounded());
    EXPECT_NEAR(fpc->heading(), 0, 1e-3f);
    EXPECT_FALSE(fpc->isWalking());
    // The game's own heading still applies while control is off (a cutscene turns the player).
    fpc->SetHeading(90);
    // The mouse override is still in force here. If looking were active, this frame would add 10
    // degrees and the heading would read 100 instead of 90.
    Run(1);
    EXPECT_NEAR(fpc->heading(), 90, 1e-3f);
}

TEST_F(ControllerTest, JumpReachesJumpHeightAndIsNotWalking) {
    in.SetKey(Key::W, true);
    Run(10);
    // The walk must be under way before the jump. Otherwise walkedInAir could stay false merely
    // because the player was never walking.
    ASSERT_TRUE(fpc->isWalking());
    in.SetKey(Key::Space, true);
    float peak = 0;
    bool walkedInAir = false;
    // Ninety frames are one and a half seconds, enough for the rise, the fall and the landing. The
    // peak is sampled once a frame, hence the tolerance of 0.08 on a jump height of 1.
    for (int i = 0; i < 90; ++i) {
        Run(1);
        peak = std::max(peak, pos().y);
        if (!fpc->isGrounded() && fpc->isWalking()) walkedInAir = true;
    }
    EXPECT_NEAR(peak, 1.0f, 0.08f);
    EXPECT_FALSE(walkedInAir);
    EXPECT_TRUE(fpc->isGrounded());
    // Holding Space does not jump again: only its press does.
    EXPECT_NEAR(pos().y, 0, 0.05f);
}

TEST_F(ControllerTest, CrouchLowersCapsuleAndHeadAndStaysDownUnderALowCeiling) {
    // Read before the crouch, because the controller changes body->height itself.
    const float standHeight = body->height;
    in.SetKey(Key::C, true);
    Run(30);
    EXPECT_TRUE(fpc->isCrouching());
    EXPECT_FLOAT_EQ(body->height, fpc->crouchHeight);
    // The centre is relative to the player's transform. When the height shrinks the centre has to
    // sink by half as much, or the capsule's lower end would leave the floor.
    EXPECT_NEAR(body->center->y - body->height / 2, 0, 1e-4f);  // feet stay on the floor
    // The head sinks by the full height difference, not by half of it, so it keeps its distance
    // from the top of the capsule.
    EXPECT_NEAR(head->localPosition().y, 1.6f - (standHeight - fpc->crouchHeight), 1e-3f);
    Box("Ceiling", {0, 1.4f, 0}, {4, 0.2f, 4});  // underside at 1.3: too low to stand
    in.SetKey(Key::C, false);
    Run(5);
    EXPECT_TRUE(fpc->isCrouching());
    EXPECT_FLOAT_EQ(body->height, fpc->crouchHeight);
    EXPECT_NEAR(pos().y, 0, 0.05f);
    // Walk out from under it: stands up.
    in.SetKey(Key::W, true);
    // At the crouching speed of 1.5, two seconds cover about 3 units, while the ceiling ends 2
    // units from the origin. The C key is already up, so standing follows once there is headroom.
    Run(120);
    EXPECT_FALSE(fpc->isCrouching());
    EXPECT_FLOAT_EQ(body->height, standHeight);
}

TEST_F(ControllerTest, HeadBobsWhileWalkingAndSettlesWhenStopped) {
    in.SetKey(Key::W, true);
    // Start values outside the range of the head's height, so the first sample replaces both.
    float lo = 10, hi = -10;
    for (int i = 0; i < 120; ++i) {
        Run(1);
        lo = std::min(lo, head->localPosition().y);
        hi = std::max(hi, head->localPosition().y);
    }
    EXPECT_NEAR(hi, 1.6f + fpc->headBobAmount, 0.005f);
    EXPECT_NEAR(lo, 1.6f - fpc->headBobAmount, 0.005f);
    in.SetKey(Key::W, false);
    // Half a second after the key is released the offset must be gone entirely, not just small:
    // the height is compared with 1.6 itself.
    Run(30);
    EXPECT_FLOAT_EQ(head->localPosition().y, 1.6f);
}

TEST_F(ControllerTest, PausedTimeFreezesMovementAndKeepsStates) {
    in.SetKey(Key::W, true);
    Run(10);
    ASSERT_TRUE(fpc->isWalking());
    // The frames keep running with a time scale of 0, but no game time passes in them, so the
    // position has to stay exactly equal.
    world.time().SetTimeScale(0);
    const Vec3 at = pos();
    Run(10);
    EXPECT_EQ(pos(), at);
    EXPECT_TRUE(fpc->isWalking());  // a footstep timer reading it is not reset by a pause
}

TEST(ControllerScene, FieldsAndOperationsComeFromSceneDataAndAMissingBodyIsAdded) {
    TypeRegistry types;
    registerPhysicsTypes(types);
    registerCharacterTypes(types);
    World world(types);
    // The player has no CharacterController in this text, which makes the controller add one and
    // log the warning checked below. The head reference is a path that starts at the object's id
    // and goes down to its child.
    auto r = world.scenes().LoadSceneFromText(R"({ "scene": "Controller", "objects": [
        { "id": "player", "name": "Player", "components": [
            { "type": "FirstPersonController", "walkSpeed": 4, "lookSensitivity": 3.5,
              "canMove": false, "head": { "ref": "player/Head" } } ],
          "children": [ { "name": "Head" } ] } ] })", "controller.json");
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    auto* fpc = world.FindObjectOfType<FirstPersonController>();
    ASSERT_TRUE(fpc);
    EXPECT_EQ(fpc->walkSpeed, 4.0f);
    EXPECT_EQ(fpc->lookSensitivity(), 3.5f);
    EXPECT_FALSE(fpc->canMove);
    EXPECT_EQ(fpc->head.get(), &fpc->gameObject().Find("Head")->transform());
    EXPECT_TRUE(fpc->GetComponent<CharacterController>());
    EXPECT_TRUE(world.log().Contains("no CharacterController", "warning"));

    const TypeInfo* t = types.find("FirstPersonController");
    ASSERT_TRUE(t);
    struct Op {
        const char* name;
        Value arg;
    };
    // Each argument differs from the value in force: canMove was loaded as false, the sensitivity
    // as 3.5, and the heading is not yet 90. An operation that did nothing would therefore fail
    // its check below.
    for (const Op& op : {Op{"SetCanMove", true}, Op{"SetCanControl", false}, Op{"SetLookSensitivity", 1.5f},
                         Op{"SetHeading", 90.0f}}) {
        const OpInfo* info = t->FindOp(op.name);
        ASSERT_TRUE(info) << op.name;
        EXPECT_TRUE(info->call(*fpc, op.arg)) << op.name;
    }
    EXPECT_TRUE(fpc->canMove);
    EXPECT_FALSE(fpc->canControl);
    EXPECT_EQ(fpc->lookSensitivity(), 1.5f);
    EXPECT_NEAR(fpc->heading(), 90, 1e-3f);

    // Two faults in one component: text where a number belongs, and a value for something
    // registered as state. The loader has to report both instead of stopping at the first.
    auto bad = world.scenes().LoadSceneFromText(R"({ "scene": "Bad", "objects": [
        { "name": "P", "components": [ { "type": "FirstPersonController", "walkSpeed": "fast", "isWalking": true } ] } ] })",
                                                "bad.json");
    ASSERT_FALSE(bad);
    ASSERT_EQ(bad.errors.size(), 2u);
    // Joined so that the checks do not depend on the order of the two messages.
    const std::string both = bad.errors[0] + "\n" + bad.errors[1];
    EXPECT_NE(both.find("/components/0/walkSpeed: expected a number"), std::string::npos) << both;
    EXPECT_NE(both.find("isWalking is state"), std::string::npos) << both;
}

}  // namespace
}  // namespace engine
