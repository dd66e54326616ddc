// The encounter chain on the house fixture: the respawn table, the fuse box with and without a
// chase, the detection's trip of the fuse, the arrival for any collider, and the scene checks
// that keep an encounter playable.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/darkhouse/checker.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/common/settings_keys.h"
#include "game/events/fuse_circuit.h"
#include "game/events/player_set_after_death.h"
#include "game/interaction/cupboard_interact.h"
#include "game/sound_light/light_manager.h"
#include "house.h"

namespace game {
namespace {

using testing::House;

// One row of the respawn table: the detection keys present when the player dies, and where he and
// the arrival triggers should be afterwards.
struct RespawnCase {
    const char* what;
    bool first, second;
    const char* spawn;    // where the player reappears, or null: left where they are
    const char* rearmed;  // the arrival trigger armed again, or null
    // GoogleTest finds this by argument lookup and prints the description in its messages instead
    // of the raw bytes of the struct.
    friend void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.what; }
};

// House supplies the scene and its helpers, and the parameter interface supplies GetParam, so each
// row runs on a freshly built fixture.
class RespawnTest : public House, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(RespawnTest, ThePlayerReturnsToTheStartOfTheEncounterThatKilledThem) {
    const RespawnCase& c = GetParam();
    OpenHouse();
    auto& settings = world.settings();
    // The value written is 0, so a row passes only if the presence of the key counts and not its
    // value.
    if (c.first) settings.SetInt(SettingsKeys::FirstTimeDetect, 0);
    if (c.second) settings.SetInt(SettingsKeys::SecondTimeDetect, 0);
    // Switched off first, so that finding it on afterwards can only be the work of the respawn.
    Find("Encounters/First/Arrival")->SetActive(false);
    // A spot away from both spawns, so that a player left alone can be told from one who was
    // moved. It becomes (3, 1, -4) in the world, the position expected below when the row has no
    // spawn.
    Place(3, -4);
    player->SetActive(false);  // as a kill cutscene might leave him

    Get<PlayerSetAfterDeath>("Managers/PlayerSetAfterDeath")->SetPlayerPosition();

    // In each row that respawns the player, both keys must be gone afterwards, whichever of them
    // was set.
    EXPECT_FALSE(settings.HasKey(SettingsKeys::FirstTimeDetect) && c.spawn);
    EXPECT_FALSE(settings.HasKey(SettingsKeys::SecondTimeDetect) && c.spawn);
    // With neither key set the call leaves him as he was, still inactive.
    EXPECT_EQ(player->activeSelf(), c.spawn != nullptr);
    const engine::Vec3 at = player->transform().position();
    const engine::Vec3 want = c.spawn ? Find(c.spawn)->transform().position() : engine::Vec3(3, 1, -4);
    EXPECT_LT(glm::distance(at, want), 1e-4f);
    for (const char* arrival : {"Encounters/First/Arrival", "Encounters/Second/Arrival"})
        EXPECT_EQ(On(arrival), c.rearmed && std::string(c.rearmed) == arrival) << arrival;
}

// When both keys are set the second encounter wins: the player goes to its spawn, and neither
// arrival trigger is armed. With the second key alone the spawn is the same, but the second
// arrival is armed.
INSTANTIATE_TEST_SUITE_P(Keys, RespawnTest,
                         ::testing::Values(RespawnCase{"first chase", true, false, "Spawns/FirstEncounter",
                                                       "Encounters/First/Arrival"},
                                           RespawnCase{"second chase after surviving the first", true, true,
                                                       "Spawns/SecondEncounter", nullptr},
                                           RespawnCase{"second chase alone", false, true, "Spawns/SecondEncounter",
                                                       "Encounters/Second/Arrival"},
                                           RespawnCase{"neither key", false, false, nullptr, nullptr}),
                         [](const ::testing::TestParamInfo<RespawnCase>& i) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "first chase" becomes "first_chase". The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string n = i.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

class FuseTest : public House {
protected:
    FuseCircuit* fuse() { return Get<FuseCircuit>("Encounters/FuseBox"); }
    // Degrees between the lever's world rotation and the Euler angles (x, 0, 0).
    float LeverOff(float x) {
        // Compares whole rotations and not Euler angles, since one rotation can be written as
        // several sets of angles.
        return engine::math::Angle(Find("Encounters/FuseBox/Breaker")->transform().rotation(),
                                   engine::math::Euler(x, 0, 0));
    }
};

TEST_F(FuseTest, SwitchedOnBeforeAnyDetectionItOnlyBringsTheLightsBack) {
    OpenHouse();
    Get<LightManager>("Managers/LightManager")->HandleLights(false);
    // Shown beforehand, so that the check at the end can tell whether the fuse box hid it.
    Find("House/VessaRoomBlock")->SetActive(true);
    int completed = 0;
    fuse()->CompleteEvent.AddListener([&] { ++completed; });
    // Set by hand, because no detection has tripped the fuse in this test and that is what
    // normally allows it to be used.
    fuse()->canInteract = true;
    Place(-8.6f, -3, -90);
    Frames(2);
    ASSERT_TRUE(On("HUD/ActionButton"));
    fuse()->SetItemBtn(Get<Pick>("Player"));
    EXPECT_FALSE(On("HUD/ActionButton"));  // hidden at once while the lever moves
    EXPECT_EQ(Count("sound", "FuseCircutOn on"), 1);
    // The lever needs about a second: the completion event must not have come after 0.8 s and must
    // have come exactly once by 1.1 s.
    Seconds(0.8);
    EXPECT_EQ(completed, 0);
    Seconds(0.3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(fuse()->canInteract);
    // Only lights 0 to 3 come back on; 4 to 7 have to stay off.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Get<LightManager>("Managers/LightManager")->Lights[size_t(i)]->activeSelf(), i < 4) << i;
    // An x angle of -120 is the lever's "on" position and 0 its "off" position, each checked to
    // within half a degree.
    EXPECT_LT(LeverOff(-120), 0.5f);
    // The antagonist, her room's blocker and the next trigger are left alone.
    EXPECT_FALSE(vessa->activeSelf());
    EXPECT_TRUE(On("House/VessaRoomBlock"));
    EXPECT_FALSE(On("Encounters/Second/Arrival"));
}

TEST_F(FuseTest, ADetectionTripsTheFusePlayingTheOffSoundTwiceAndTurningTheLeverBack) {
    OpenHouse();
    // Starts the lever in its "on" position, so that the trip has something to turn back.
    Find("Encounters/FuseBox/Breaker")->transform().SetEulerAngles({-120, 0, 0});
    // Stepping here sets off the arrival, which wakes Vessa and arms the detection. The detection
    // at x 1.5 has to come second, after the frames that let the arrival take effect.
    Place(-3, 0);
    Frames(2);
    ASSERT_TRUE(vessa->activeSelf());
    Place(1.5f, 0);
    Frames(2);
    EXPECT_EQ(Count("log", "Herer"), 1);
    EXPECT_EQ(Count("sound", "FuseCircuitOff on"), 2);
    EXPECT_TRUE(fuse()->canInteract);
    EXPECT_TRUE(fuse()->Detected);
    EXPECT_EQ(ai->currentState, AIState::Chasing);
    // The cupboard is refused as soon as the chase begins, so it has to be read before the wait
    // below.
    EXPECT_FALSE(Get<CupboardInteract>("House/Cupboard")->canInteract);
    Seconds(1.1);
    EXPECT_LT(LeverOff(0), 0.5f);
    EXPECT_TRUE(Get<CupboardInteract>("House/Cupboard")->canInteract);  // given back after a second
    EXPECT_FALSE(On("Encounters/First/Detect"));
    EXPECT_TRUE(fuse()->Detected);  // stays set for the next chase
}

TEST_F(FuseTest, TheArrivalFiresForAnyColliderButTheDetectionOnlyForThePlayer) {
    OpenHouse();
    engine::GameObject& cart = world.CreateObject("Cart");
    // Starts clear of both triggers, so that each later move is an entry into one of them.
    cart.transform().SetPosition({0, 1, 4.5f});
    cart.AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    // Kinematic, so that the cart stays where the test puts it and does not fall or get pushed.
    cart.AddComponent<engine::Rigidbody>()->SetKinematic(true);
    Frames(2);
    // The same spot that sets off the arrival for the player in the test above; the later move to
    // x 1.5 repeats his step into the detection.
    cart.transform().SetPosition({-3, 1, 0});
    Frames(3);
    EXPECT_TRUE(vessa->activeSelf());
    EXPECT_FALSE(On("Encounters/First/Arrival"));
    ASSERT_TRUE(On("Encounters/First/Detect"));
    cart.transform().SetPosition({1.5f, 1, 0});
    Frames(3);
    // The detection is still armed, she has not begun a chase and no key was written, so the
    // cart's entry had no effect there.
    EXPECT_TRUE(On("Encounters/First/Detect"));
    EXPECT_EQ(ai->currentState, AIState::Idle);
    EXPECT_FALSE(world.settings().HasKey(SettingsKeys::FirstTimeDetect));
}

// ---- scene checks ----

std::vector<std::string> Errors(engine::World& world, const std::string& objects, const std::string& prefix) {
    // Wraps the objects in a scene, runs the checks and keeps only the messages that contain the
    // given text. A bare test scene may then break other rules without disturbing the comparison.
    std::vector<std::string> out;
    for (const auto& e : testing::CheckSceneText(world, R"({ "scene": "T", "objects": [ )" + objects + " ] }"))
        if (e.find(prefix) != std::string::npos) out.push_back(e);
    return out;
}

// The floor is 10 by 10 around the origin, so a position of x 20 is well off it and (1, 0, 1) is
// on it.
const char* kFloor = R"({ "name": "Floor", "transform": { "position": [0, -0.5, 0] },
                          "components": [ { "type": "NavMeshSource", "size": [10, 1, 10] } ] })";

TEST(EncounterSceneCheck, TheHouseIsClean) {
    std::ostringstream out;
    // Runs the application's own checker over the house folder; its output is shown only if the
    // result is not 0.
    EXPECT_EQ(darkhouse::CheckScenes(testing::HouseFolder(), out), 0) << out.str();
}

TEST(EncounterSceneCheck, AnAntagonistNeedsHerAgentAndAPlaceOnTheNavmesh) {
    engine::World world(testing::GameTypes(), 1);
    EXPECT_EQ(Errors(world, R"({ "name": "Vessa", "components": [ { "type": "AiCharacter" } ] })", "AiCharacter"),
              (std::vector<std::string>{
                  "test.json: Vessa: AiCharacter has no NavMeshAgent on its object, so the chase cannot move her"}));
    // The tail of an object whose opening each caller writes, so it begins with a comma and ends
    // with the closing brace.
    const std::string agent = R"(, "components": [ { "type": "NavMeshAgent" }, { "type": "AiCharacter" } ] })";
    EXPECT_EQ(
        Errors(world, std::string(kFloor) + R"(, { "name": "Vessa", "transform": { "position": [20, 0, 0] })" + agent,
               "AiCharacter"),
        (std::vector<std::string>{"test.json: Vessa: AiCharacter stands at (20, 0, 0), outside the navigation mesh "
                                  "(more than 2 m from it), so her agent cannot move"}));
    EXPECT_TRUE(Errors(world,
                       std::string(kFloor) + R"(, { "name": "Vessa", "transform": { "position": [1, 0, 1] })" + agent,
                       "AiCharacter")
                    .empty());
    // Her floor may come from another scene: no navigation geometry, nothing to check against.
    EXPECT_TRUE(
        Errors(world, R"({ "name": "Vessa", "transform": { "position": [20, 0, 0] })" + agent, "AiCharacter").empty());
}

TEST(EncounterSceneCheck, ADetectionNeedsItsFuseAndTheArrivalItsBlinkingLight) {
    engine::World world(testing::GameTypes(), 1);
    EXPECT_EQ(
        Errors(
            world,
            R"({ "name": "Detect", "components": [ { "type": "PlayerDetectTrigger", "IsFirstTimeDetect": true } ] })",
            "PlayerDetectTrigger"),
        (std::vector<std::string>{"test.json: Detect: PlayerDetectTrigger.Fuse is not set; the chase it starts could "
                                  "never be ended at the fuse box"}));
    // Every entry refers to the manager's own object, because the check looks at how many lights
    // are listed and not at what they are.
    auto lights = [](int n) {
        std::string refs;
        for (int i = 0; i < n; ++i) refs += std::string(i ? ", " : "") + R"({ "ref": "Managers" })";
        return R"({ "name": "Managers", "components": [ { "type": "LightManager", "Lights": [ )" + refs + " ] } ] }";
    };
    const std::string arrival = R"(, { "name": "Arrival", "components": [ { "type": "VessaActive" } ] })";
    // Indices start at 0, so blinking light 6 needs seven entries: a list of six is reported and
    // one of seven passes.
    EXPECT_EQ(Errors(world, lights(6) + arrival, "VessaActive"),
              (std::vector<std::string>{
                  "test.json: Arrival: VessaActive blinks light 6, but LightManager.Lights holds 6 (0 to 5)"}));
    EXPECT_TRUE(Errors(world, lights(7) + arrival, "VessaActive").empty());
}

}  // namespace
}  // namespace game
