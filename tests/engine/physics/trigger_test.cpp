// Trigger callbacks: which pairs report, in what order, and that nothing is reported for a
// collider once it has left.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    std::vector<std::string> zoneLog, moverLog;

    GameObject& Zone(Vec3 position = {0, 1, 0}) {
        GameObject& zone = Box("Zone", position, {2, 2, 2});
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        Listen(zone, zoneLog);
        return zone;
    }
    // A small kinematic body at x, moved by its transform.
    GameObject& Mover(float x) {
        GameObject& m = Sphere("Mover", {x, 1, 0}, 0.25f);
        m.AddComponent<Rigidbody>()->isKinematic = true;
        Listen(m, moverLog);
        return m;
    }
    void MoveFrames(GameObject& go, Vec3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            go.transform().Translate(perFrame, true);
            Frames(1);
        }
    }
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, KinematicBodyPassingThroughGetsEnterStaysExitOnBothSides) {
    Zone();
    GameObject& mover = Mover(-3);
    MoveFrames(mover, {0.05f, 0, 0}, 120);  // from x = -3 to x = 3 over two seconds
    EXPECT_EQ(Phases(zoneLog), (Lines{"Zone enter Mover", "Zone stay Mover", "Zone exit Mover"}));
    EXPECT_EQ(Phases(moverLog), (Lines{"Mover enter Zone", "Mover stay Zone", "Mover exit Zone"}));
    // Inside for x in (-1.25, 1.25): 2.5 units at 3 units/s, 0.83 s or about 42 steps.
    EXPECT_NEAR(double(zoneLog.size()), 42.0, 2.0);
    EXPECT_EQ(zoneLog.size(), moverLog.size());
}

TEST_F(TriggerTest, CharacterControllerWalkingThroughTriggers) {
    Floor();
    Zone();
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({-3, 0.01f, 0});
    auto* cc = player.AddComponent<CharacterController>();
    Listen(player, moverLog);
    for (int i = 0; i < 120; ++i) {
        cc->Move({0.05f, -0.02f, 0});
        Frames(1);
    }
    EXPECT_NEAR(player.transform().position().x, 3, 0.01f);
    EXPECT_EQ(Phases(zoneLog), (Lines{"Zone enter Player", "Zone stay Player", "Zone exit Player"}));
    EXPECT_EQ(Phases(moverLog), (Lines{"Player enter Zone", "Player stay Zone", "Player exit Zone"}));
}

TEST_F(TriggerTest, ATriggerThatGoesAwayInsideSendsNothingMoreAndPairsAgainAsNew) {
    struct Case { const char* how; std::function<void(GameObject& zone)> leave, back; };
    const Case cases[] = {
        {"deactivated", [](GameObject& z) { z.SetActive(false); }, [](GameObject& z) { z.SetActive(true); }},
        {"collider disabled", [](GameObject& z) { z.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject& z) { z.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"made solid", [](GameObject& z) { z.GetComponent<BoxCollider>()->isTrigger = false; },
         [](GameObject& z) { z.GetComponent<BoxCollider>()->isTrigger = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World fresh(reg.types);
        zoneLog.clear();
        moverLog.clear();
        GameObject& zone = fresh.CreateObject("Zone");
        zone.transform().SetPosition({0, 1, 0});
        auto* box = zone.AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        Listen(zone, zoneLog);
        GameObject& mover = fresh.CreateObject("Mover");
        mover.transform().SetPosition({0, 1, 0});
        mover.AddComponent<SphereCollider>()->radius = 0.25f;
        mover.AddComponent<Rigidbody>()->isKinematic = true;
        Listen(mover, moverLog);

        fresh.Run(10);
        ASSERT_EQ(Phases(moverLog), (Lines{"Mover enter Zone", "Mover stay Zone"}));
        c.leave(zone);
        moverLog.clear();
        fresh.Run(10);
        // "made solid" is the one case where both stay registered: the pair ends with an exit.
        if (std::string(c.how) == "made solid") EXPECT_EQ(moverLog, (Lines{"Mover exit Zone"}));
        else EXPECT_TRUE(moverLog.empty());
        moverLog.clear();
        c.back(zone);
        fresh.Run(3);
        ASSERT_FALSE(moverLog.empty());
        EXPECT_EQ(moverLog.front(), "Mover enter Zone");
    }
}

TEST_F(TriggerTest, DestroyingEitherSideInsideSendsNoExit) {
    GameObject& zone = Zone();
    GameObject& mover = Mover(0);
    Frames(5);
    ASSERT_FALSE(zoneLog.empty());
    world.Destroy(mover);  // at the end of the next frame
    Frames(1);
    zoneLog.clear();
    Frames(10);
    EXPECT_TRUE(zoneLog.empty());

    moverLog.clear();
    Mover(0);
    Frames(3);
    ASSERT_FALSE(moverLog.empty());
    moverLog.clear();
    world.DestroyImmediate(zone.GetComponent<BoxCollider>());
    Frames(10);
    EXPECT_TRUE(moverLog.empty());
}

// A trigger that switches its own collider off on entry fires once (the scare triggers do this).
class OneShot : public Behaviour {
public:
    int entries = 0;
    void OnTriggerEnter(Collider&) override {
        ++entries;
        GetComponent<BoxCollider>()->SetEnabled(false);
    }
};

TEST_F(TriggerTest, ATriggerDisablingItselfInItsCallbackFiresOnce) {
    GameObject& zone = Zone();
    auto* shot = zone.AddComponent<OneShot>();
    GameObject& mover = Mover(-3);
    MoveFrames(mover, {0.05f, 0, 0}, 120);
    EXPECT_EQ(shot->entries, 1);
    EXPECT_EQ(zoneLog, (Lines{"Zone enter Mover"}));
    // The mover's side of the same step was skipped: its partner was gone by then.
    EXPECT_TRUE(moverLog.empty());
}

TEST_F(TriggerTest, StaticCollidersNeverPair) {
    Zone();
    GameObject& crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    GameObject& other = Box("OtherZone", {0.5f, 1, 0}, {1, 1, 1});
    other.GetComponent<BoxCollider>()->isTrigger = true;
    Listen(crate, moverLog);
    Frames(30);
    EXPECT_TRUE(zoneLog.empty());
    EXPECT_TRUE(moverLog.empty());

    // A body on a child object pairs, and its body's object hears of it too.
    GameObject& cart = world.CreateObject("Cart");
    cart.transform().SetPosition({0, 1, 0});
    cart.AddComponent<Rigidbody>()->isKinematic = true;
    std::vector<std::string> cartLog;
    Listen(cart, cartLog);
    GameObject& wheel = Sphere("Wheel", {0, 1, 0}, 0.2f);
    wheel.transform().SetParent(&cart.transform());
    Frames(3);
    ASSERT_FALSE(zoneLog.empty());
    EXPECT_EQ(zoneLog.front(), "Zone enter Wheel");
    ASSERT_FALSE(cartLog.empty());
    EXPECT_EQ(cartLog.front(), "Cart enter Zone");
}

}  // namespace
}  // namespace physics_test
