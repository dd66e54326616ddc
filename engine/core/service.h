#pragma once
// Engine modules (physics, audio, UI, ...) plug into a world as services. A service is made
// on first use by World::get<S>() and hooks the frame stages it needs.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;
class Scene;

// Stages a service can hook, in frame order (see World::Step).
enum class Stage {
    Input,        // 1: read devices / scripted input
    UIEvents,     // 2: clicks and value changes
    PhysicsStep,  // 3: inside each fixed step, after FixedUpdate: simulate, then triggers
    Animate,      // 6: after Update and routines: tweens, agents, animators, directors
    CameraBrain,  // 8: after LateUpdate
    Render,       // 9: desktop only
    EndOfFrame,   // after deferred destroys and scene loads
    Count
};

class Service {
public:
    explicit Service(World& world) : world_(world) {}
    virtual ~Service() = default;
    World& world() const { return world_; }

    virtual void OnStage(Stage) {}
    // After a scene's objects went live (Awake/OnEnable done), and before it is torn down.
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}

private:
    World& world_;
};

}  // namespace engine
