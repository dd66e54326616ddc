/*
 * Runs a small state machine from the physics step: FixedUpdate picks one handler by currentState,
 * and a change made by a handler takes effect at the next step. Start looks up the agent, animator
 * and player, and the handlers test each before use, so a character lacking one of them still
 * steps. The Killed flag links two handlers: a kill sets it and the next idle step clears it.
 */
#include "game/ai/ai_character.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/timeline_controller.h"
#include "game/frame/game_manager.h"

namespace game {

void AiCharacter::Describe(engine::TypeBuilder<AiCharacter>& t) {
    using A = AiCharacter;
    t.state("agent", &A::agent_)
        .state("animator", &A::animator_)
        .field("KillingDistance", &A::KillingDistance)
        .field("currentState", &A::currentState)
        .state("player", &A::player)
        .field("isPlayerDetected", &A::isPlayerDetected)
        .state("Killed", &A::Killed)
        .field("KilledTimeline", &A::KilledTimeline)
        .op("ChangeState", &A::ChangeState)
        .op("DetectPlayer", &A::DetectPlayer)
        .op("Dead", &A::Dead);
}

void AiCharacter::Start() {
    agent_ = gameObject().GetComponent<engine::NavMeshAgent>();
    animator_ = gameObject().GetComponent<engine::Animator>();
    player = GameManager::Instance(world())->player;
    if (!player) world().log().Error("Player not found. Ensure the Player has the 'Player' tag.");
    // Overrides a state loaded from data: a character stored as Chasing is put back to Idle and
    // logged, while one already Idle passes silently.
    ChangeState(AIState::Idle);
}

// Asking for the current state does nothing, so the log gets one line per real change.
void AiCharacter::ChangeState(AIState newState) {
    if (newState == currentState) return;
    currentState = newState;
    world().log().Info(std::string("State changed to ") + AIStateName(newState));
}

// Only the flag, the animation and the state change here; the first move toward the player comes
// with the next FixedUpdate. Nothing in this class clears isPlayerDetected again.
void AiCharacter::DetectPlayer() {
    isPlayerDetected = true;
    if (animator_) {
        animator_->SetBool("Detect", true);
        animator_->Play("Walk");
    }
    ChangeState(AIState::Chasing);
}

void AiCharacter::Dead() {
    StopAgent();
    if (animator_) animator_->Play("Dead");
}

void AiCharacter::FixedUpdate() {
    switch (currentState) {
        case AIState::Idle:
            Idle();
            break;
        case AIState::Chasing:
            ChasePlayer();
            break;
        case AIState::Killing:
            Killing();
            break;
        case AIState::Dead:
            break;
    }
}

// Runs on every idle step, not just on entry, so the agent is held stopped for as long as the
// state lasts.
void AiCharacter::Idle() {
    Killed = false;
    if (animator_) animator_->Play("IdleAttack");
    StopAgent();
}

// The limit is inclusive: with KillingDistance 5, a distance of 5 starts the kill and 5.1 renews
// the destination. On the switch the agent is not stopped here; Killing does that one step later.
void AiCharacter::ChasePlayer() {
    if (!player) return;
    const engine::Vec3 target = player->position();
    transform().LookAt(target);
    const float d = glm::distance(transform().position(), target);
    if (d <= KillingDistance) {
        ChangeState(AIState::Killing);
        return;
    }
    MoveTo(target);
}

void AiCharacter::Killing() {
    if (Killed) return;
    StopAgent();
    // The flag stays set for the animator's life, so only the first kill fires the trigger.
    if (animator_ && !animator_->GetBool("Killing")) {
        animator_->SetTrigger("Kill");
        animator_->SetBool("Killing", true);
    }
    world().log().Info("HGerer");
    if (KilledTimeline) {
        // The cutscene's object is activated first, so that Play runs on an active object.
        KilledTimeline->gameObject().SetActive(true);
        KilledTimeline->Play();
    }
    // The kill takes a single step. Killed stays true only until the next Idle step clears it,
    // which lets a later chase end in another kill.
    ChangeState(AIState::Idle);
    Killed = true;
    StartRoutine(EndKillingRoutine());
}

void AiCharacter::MoveTo(const engine::Vec3& destination) {
    if (!agent_) return;
    agent_->SetDestination(destination);
    agent_->SetIsStopped(false);
}

void AiCharacter::StopAgent() {
    if (agent_) agent_->SetIsStopped(true);
}

engine::Routine AiCharacter::EndKillingRoutine() { co_await engine::Wait::Realtime(2); }

}  // namespace game
