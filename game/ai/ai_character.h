#pragma once
// The antagonist's brain, run each physics step: idle until told the player was seen, then a
// chase on the navigation agent (the destination renewed every step), and within
// KillingDistance the kill: the animator's kill trigger (once per animator life) and the kill
// cutscene, after which she stands idle again.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_state.h"

namespace engine { class Transform; template <class T> class TypeBuilder; }

namespace game {

class TimelineController;

class AiCharacter : public engine::Behaviour {
public:
    engine::NavMeshAgent* agent() const { return agent_.get(); }
    engine::Animator* animator() const { return animator_.get(); }
    float KillingDistance = 5;
    AIState currentState = AIState::Idle;
    bool isPlayerDetected = false;
    engine::Ref<TimelineController> KilledTimeline;

    void ChangeState(AIState newState);
    void DetectPlayer();
    // Stops the agent and plays "Dead"; the state is left as it is.
    void Dead();

    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<AiCharacter>& t);

private:
    void Idle();
    void ChasePlayer();
    void Killing();
    void MoveTo(const engine::Vec3& destination);
    void StopAgent();
    engine::Routine EndKillingRoutine();

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Transform> player;
    bool Killed = false;
};

}  // namespace game
