// Trigger volumes switched on around a player who already stands there: the overlap present at
// that moment is reported as an entry in the next physics step, exactly once, then as stays,
// and as an exit when the player walks out. Scripted volumes are armed this way while the
// player stands inside them (a cutscene's end, a switch pressed inside the volume).
#include <tuple>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// Logs each callback with the number of the fixed step it arrived in.
class StepLog : public Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    std::vector<std::uint64_t>* enterSteps = nullptr;
    void OnTriggerEnter(Collider& c) override {
        enterSteps->push_back(world().fixedStepCount());
        out->push_back("enter " + c.name());
    }
    void OnTriggerStay(Collider& c) override { out->push_back("stay " + c.name()); }
    void OnTriggerExit(Collider& c) override { out->push_back("exit " + c.name()); }
};

enum class PlayerKind { Character, Body };

class TriggerSwitchOnTest : public PhysicsTest {
protected:
    Lines zoneLog, playerLog;
    std::vector<std::uint64_t> zoneEnters, playerEnters;
    CharacterController* cc = nullptr;

    GameObject& MakeZone(bool active, bool colliderOn) {
        GameObject& zone = world.CreateObject("Zone");
        zone.transform().SetPosition({0, 1, 0});
        auto* box = zone.AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        box->SetEnabled(colliderOn);
        Attach(zone, zoneLog, zoneEnters);
        zone.SetActive(active);
        return zone;
    }
    GameObject& MakePlayer(PlayerKind kind, Vec3 at) {
        GameObject& p = world.CreateObject("Player");
        p.transform().SetPosition(at);
        if (kind == PlayerKind::Character) {
            cc = p.AddComponent<CharacterController>();
        } else {
            p.AddComponent<CapsuleCollider>();
            p.AddComponent<Rigidbody>()->isKinematic = true;
        }
        Attach(p, playerLog, playerEnters);
        return p;
    }
    void Attach(GameObject& go, Lines& log, std::vector<std::uint64_t>& enters) {
        auto* l = go.AddComponent<StepLog>();
        l->out = &log;
        l->enterSteps = &enters;
    }
    // Stands still (a character keeps pressing down onto the floor, as the player does).
    void Stand(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (cc) cc->Move({0, -0.02f, 0});
            Frames(1);
        }
    }
    void Walk(GameObject& player, Vec3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (cc) cc->Move(perFrame + Vec3(0, -0.02f, 0));
            else player.transform().Translate(perFrame, true);
            Frames(1);
        }
    }
    void Clear() {
        zoneLog.clear();
        playerLog.clear();
        zoneEnters.clear();
        playerEnters.clear();
    }
    // One physics step exactly: frames until the step counter moves on.
    void NextStep() {
        const std::uint64_t from = world.fixedStepCount();
        while (world.fixedStepCount() == from) {
            if (cc) cc->Move({0, -0.02f, 0});
            Frames(1);
        }
    }
};

struct SwitchOn {
    const char* how;
    bool active, colliderOn, startOutside;
    void (*switchOn)(GameObject& zone, GameObject& player);
};

const SwitchOn kSwitchOns[] = {
    {"ObjectActivated", false, true, false, [](GameObject& z, GameObject&) { z.SetActive(true); }},
    {"ColliderEnabled", true, false, false,
     [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(true); }},
    {"ObjectActivatedAndColliderEnabled", false, false, false,
     [](GameObject& z, GameObject&) {
         z.SetActive(true);
         z.GetComponent<BoxCollider>()->SetEnabled(true);
     }},
    {"PlayerTeleportedIn", true, true, true,
     [](GameObject&, GameObject& p) { p.transform().SetPosition({0, 0.01f, 0}); }},
};

class SwitchOnCases : public TriggerSwitchOnTest,
                      public ::testing::WithParamInterface<std::tuple<SwitchOn, PlayerKind>> {};

// The entry comes in the very next physics step on both sides, once; the pair then stays, and
// ends with an exit when the player walks out.
TEST_P(SwitchOnCases, TheOverlapPresentWhenTheVolumeComesOnEntersOnceInTheNextStep) {
    const SwitchOn& c = std::get<0>(GetParam());
    Floor();
    GameObject& zone = MakeZone(c.active, c.colliderOn);
    GameObject& player = MakePlayer(std::get<1>(GetParam()), c.startOutside ? Vec3(-5, 0.01f, 0) : Vec3(0, 0.01f, 0));
    Stand(20);
    ASSERT_TRUE(zoneLog.empty() && playerLog.empty()) << zoneLog.front();

    c.switchOn(zone, player);
    const std::uint64_t at = world.fixedStepCount();
    NextStep();
    EXPECT_EQ(zoneEnters, (std::vector<std::uint64_t>{at + 1}));
    EXPECT_EQ(playerEnters, (std::vector<std::uint64_t>{at + 1}));
    EXPECT_EQ(zoneLog, (Lines{"enter Player"}));
    EXPECT_EQ(playerLog, (Lines{"enter Zone"}));

    Stand(30);
    Walk(player, {0.1f, 0, 0}, 40);  // out past x = 1.3
    Stand(10);
    EXPECT_EQ(Phases(zoneLog), (Lines{"enter Player", "stay Player", "exit Player"}));
    EXPECT_EQ(Phases(playerLog), (Lines{"enter Zone", "stay Zone", "exit Zone"}));
    EXPECT_EQ(zoneEnters.size(), 1u);
    EXPECT_EQ(playerEnters.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchOnCases, ::testing::Combine(::testing::ValuesIn(kSwitchOns), ::testing::Values(PlayerKind::Character, PlayerKind::Body)),
    [](const ::testing::TestParamInfo<std::tuple<SwitchOn, PlayerKind>>& info) {
        return std::string(std::get<0>(info.param).how) +
               (std::get<1>(info.param) == PlayerKind::Character ? "Character" : "Body");
    });

// A volume switched off while the player stands in it goes quiet on both sides: no exit (its
// behaviours are off, and the player's side is not told of a partner that went away), and
// nothing while it is off. Switched on again, the player still inside enters anew, once.
class SwitchOffCases : public TriggerSwitchOnTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitchOffCases, AVolumeSwitchedOffAroundThePlayerSendsNoExitAndEntersAgainWhenBack) {
    const bool wholeObject = GetParam();
    auto set = [wholeObject](GameObject& z, bool on) {
        if (wholeObject) z.SetActive(on);
        else z.GetComponent<BoxCollider>()->SetEnabled(on);
    };
    Floor();
    GameObject& zone = MakeZone(true, true);
    MakePlayer(PlayerKind::Character, {0, 0.01f, 0});
    Stand(10);
    ASSERT_EQ(Phases(playerLog), (Lines{"enter Zone", "stay Zone"}));

    set(zone, false);
    Clear();
    Stand(20);
    EXPECT_TRUE(zoneLog.empty());
    EXPECT_TRUE(playerLog.empty());

    set(zone, true);
    const std::uint64_t at = world.fixedStepCount();
    Stand(20);
    EXPECT_EQ(playerEnters, (std::vector<std::uint64_t>{at + 1}));
    EXPECT_EQ(Phases(playerLog), (Lines{"enter Zone", "stay Zone"}));
    EXPECT_EQ(Phases(zoneLog), (Lines{"enter Player", "stay Player"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchOffCases, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ObjectDeactivated" : "ColliderDisabled");
                         });

}  // namespace
}  // namespace physics_test
