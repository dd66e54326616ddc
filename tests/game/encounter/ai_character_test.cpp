// The antagonist's state machine: the reach of the kill, the kill trigger once per animator
// life with the cutscene every time, state changes and their log line, Dead(), and the chase on
// the house's navmesh round the furniture.
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/timeline/playable_director.h"
#include "game/ai/ai_character.h"
#include "house.h"

namespace game {
namespace {

// A floor, the player and the antagonist `dx` ahead of him, her kill cutscene.
std::string Yard(float dx) {
    // Only the player's x varies. Vessa is given no transform, so dx is also the starting distance
    // between the two. The director's "stopped" event switches its own object off, which is how a
    // test can see that the cutscene has ended.
    return R"({ "scene": "Yard", "objects": [
    { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "NavMeshSource", "size": [30, 1, 30] } ] },
    { "name": "Player", "tag": "Player", "transform": { "position": [)" +
           std::to_string(dx) + R"(, 0, 0] } },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" }, "AI_Vessa": { "ref": "Vessa" } } ] },
    { "name": "TimelineManager", "components": [ { "type": "TimelineManager" } ] },
    { "name": "Vessa", "components": [
        { "type": "NavMeshAgent" },
        { "type": "Animator", "controller": { "defaultState": "IdleAttack",
            "states": [ { "name": "IdleAttack", "loop": true }, { "name": "Walk", "loop": true }, "Dead" ],
            "parameters": [ { "name": "Kill", "type": "Trigger" }, { "name": "Detect", "type": "Bool" },
                            { "name": "Killing", "type": "Bool" } ] } },
        { "type": "AiCharacter", "KilledTimeline": { "ref": "Kill" } } ] },
    { "name": "Kill", "active": false, "components": [
        { "type": "PlayableDirector", "timeline": { "duration": 1, "tracks": [] },
          "stopped": [ { "target": { "ref": "Kill" }, "component": "GameObject", "op": "SetActive", "arg": false } ] },
        { "type": "TimelineController", "playableDirector": { "ref": "Kill" } } ] } ] })";
}

// Each test opens the yard with the distance it needs, so ai and anim stay null until Open has
// run. Loading again replaces the scene, and both pointers have to be fetched anew.
class AiTest : public testing::GameWorld {
protected:
    void Open(float dx) {
        Load(Yard(dx));
        Frames(1);
        ai = Get<AiCharacter>("Vessa");
        anim = Get<engine::Animator>("Vessa");
    }
    // Counts the log entries that contain the text anywhere, so "State changed to" covers changes
    // to every state. The whole log is searched, which means that counts add up over a test.
    int Count(const std::string& text) {
        int c = 0;
        for (const auto& e : world.log().entries())
            if (e.text.find(text) != std::string::npos) ++c;
        return c;
    }
    // Measured from the transforms after the first frame and not taken from dx, because the reach
    // test needs the exact float.
    float Distance() {
        return glm::distance(Find("Vessa")->transform().position(), Find("Player")->transform().position());
    }
    AiCharacter* ai = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(AiTest, APlayerExactlyAtKillingDistanceIsKilledAndOneJustBeyondIsChased) {
    for (bool beyond : {false, true}) {
        Open(3);
        const float d = Distance();
        // The limit is either the measured distance itself, which must still kill, or the next
        // smaller float, which puts the player out of reach by the least possible step.
        ai->KillingDistance = beyond ? std::nextafter(d, 0.0f) : d;
        ai->DetectPlayer();
        // Called directly, so that one step of the state machine runs on the distance just
        // measured. Running whole frames could move her first.
        ai->FixedUpdate();
        EXPECT_EQ(ai->currentState, beyond ? AIState::Chasing : AIState::Killing) << beyond;
        EXPECT_EQ(ai->agent()->hasPath(), beyond) << beyond;  // the chase renews the destination
        if (beyond) {
            EXPECT_FALSE(ai->agent()->isStopped());
        }
    }
}

TEST_F(AiTest, StateChangesAreLoggedOnceAndNotForTheCurrentState) {
    Open(10);
    EXPECT_EQ(Count("State changed to"), 0);  // Idle on start, already Idle
    ai->ChangeState(AIState::Idle);
    ai->ChangeState(AIState::Chasing);
    ai->ChangeState(AIState::Chasing);
    ai->ChangeState(AIState::Dead);
    EXPECT_EQ(Count("State changed to Chasing"), 1);
    EXPECT_EQ(Count("State changed to Dead"), 1);
    // The total of two shows that asking for Idle while Idle, and for Chasing a second time, added
    // no line.
    EXPECT_EQ(Count("State changed to"), 2);
}

TEST_F(AiTest, TheKillTriggerFiresOncePerAnimatorLifeButTheCutscenePlaysEveryKill) {
    Open(1);
    auto* director = Get<engine::PlayableDirector>("Kill");
    // Both kills use the same animator, so the second pass shows what is done once and what is
    // done again.
    for (int kill = 1; kill <= 2; ++kill) {
        ai->DetectPlayer();
        EXPECT_TRUE(anim->GetBool("Detect"));
        EXPECT_TRUE(anim->IsInState("Walk"));
        ai->FixedUpdate();  // within reach: Killing
        ASSERT_EQ(ai->currentState, AIState::Killing);
        // A kill takes two steps: the one before only changes the state to Killing, and this one
        // sets the animator, starts the cutscene and returns her to Idle.
        ai->FixedUpdate();  // the kill
        // The first pass resets the trigger at its end, so finding it unset on the second pass
        // means that it was not fired again.
        EXPECT_EQ(anim->GetTrigger("Kill"), kill == 1) << kill;
        EXPECT_TRUE(anim->GetBool("Killing"));
        EXPECT_EQ(Count("HGerer"), kill);
        EXPECT_TRUE(Find("Kill")->activeSelf()) << kill;
        EXPECT_TRUE(director->isPlaying()) << kill;
        EXPECT_EQ(ai->currentState, AIState::Idle);
        EXPECT_TRUE(ai->agent()->isStopped());
        anim->ResetTrigger("Kill");  // as a transition would consume it
        // The cutscene runs to its end with her standing idle.
        const engine::Vec3 at = Find("Vessa")->transform().position();
        // The timeline lasts 1 s, so 1.2 s runs past its end and its "stopped" event hides the
        // object. The next pass therefore starts with the cutscene hidden and can prove that it
        // was shown again.
        Seconds(1.2);
        EXPECT_FALSE(Find("Kill")->activeSelf());
        EXPECT_EQ(ai->currentState, AIState::Idle);
        EXPECT_LT(glm::distance(at, Find("Vessa")->transform().position()), 1e-4f);
        EXPECT_TRUE(anim->IsInState("IdleAttack"));
    }
}

TEST_F(AiTest, DeadStopsHerWithoutChangingTheState) {
    Open(10);
    ai->DetectPlayer();
    Frames(10);
    ASSERT_FALSE(ai->agent()->isStopped());
    ai->Dead();
    EXPECT_TRUE(anim->IsInState("Dead"));
    EXPECT_TRUE(ai->agent()->isStopped());
    // The state is still Chasing, which is why the frames below set the agent moving again.
    EXPECT_EQ(ai->currentState, AIState::Chasing);
    Frames(3);  // the chase goes on
    EXPECT_FALSE(ai->agent()->isStopped());
}

TEST_F(AiTest, WithoutAPlayerSheReportsItOnceAndTheChaseDoesNothing) {
    Load(R"({ "scene": "Empty", "objects": [
        { "name": "Vessa", "components": [ { "type": "NavMeshAgent" }, { "type": "AiCharacter" } ] } ] })");
    Frames(1);
    // This scene is loaded without Open, so the fixture's own ai stays null and a local one takes
    // its place.
    auto* ai = Get<AiCharacter>("Vessa");
    ai->DetectPlayer();
    Frames(5);
    // Several frames of chasing pass without a player, yet the message must appear once and not
    // once a frame.
    EXPECT_EQ(Count("Player not found. Ensure the Player has the 'Player' tag."), 1);
    EXPECT_EQ(ai->currentState, AIState::Chasing);
    EXPECT_FALSE(ai->agent()->hasPath());
}

// Uses the furnished house in place of the bare yard, since the chase needs something to go round.
class ChaseTest : public testing::House {};

// From the far side of the sofa she must go round one of its ends; she keeps moving every
// quarter second until she is within reach, and never cuts through the sofa.
TEST_F(ChaseTest, SheReachesThePlayerRoundTheSofaWithoutStandingStill) {
    OpenHouse();
    // She starts at x 8 and the player stands at x 1.5, both near z 0. The sofa lies between them,
    // from x 3.25 to 4.75 and z -3 to 3, so a straight line would cross it.
    vessa->transform().SetPositionAndRotation({8, 0, -1}, engine::math::Euler(0, -90, 0));
    vessa->SetActive(true);
    Place(1.5f, 0);
    Frames(1);
    ai->DetectPlayer();
    engine::Vec3 last = vessa->transform().position();
    bool roundAnEnd = false;
    int windows = 0;
    // The limit of 40 windows of 15 frames, ten seconds at 60 frames a second, ends a chase that
    // never arrives; the state check after the loop then fails.
    while (ai->currentState == AIState::Chasing && windows < 40) {
        for (int f = 0; f < 15 && ai->currentState == AIState::Chasing; ++f) {
            Frames(1);
            const engine::Vec3 p = vessa->transform().position();
            EXPECT_FALSE(p.x > 3.25f && p.x < 4.75f && std::abs(p.z) < 3)
                << "inside the sofa at " << p.x << ", " << p.z;
            // Being level with the sofa in x but beyond 3 in z is possible only past one of its
            // ends.
            if (p.x > 3.25f && p.x < 4.75f && std::abs(p.z) > 3) roundAnEnd = true;
        }
        const engine::Vec3 p = vessa->transform().position();
        // A window cut short by reaching the player is not measured, as she may hardly have moved
        // in it. A full one must cover more than 0.2 units in a straight line, about 0.8 a second.
        if (ai->currentState == AIState::Chasing) {
            EXPECT_GT(glm::distance(p, last), 0.2f) << "stood still at " << p.x << ", " << p.z;
        }
        last = p;
        ++windows;
    }
    EXPECT_TRUE(roundAnEnd);
    EXPECT_NE(ai->currentState, AIState::Chasing) << "never reached the player";
    EXPECT_EQ(Count("log", "State changed to Killing"), 1);
}

}  // namespace
}  // namespace game
