#pragma once
// A state machine of named animation states, driven by parameters (triggers, bools, floats,
// ints) and the transitions of its controller (scene data, see animator_controller.h).
// Headless: states have lengths and fire events at normalized times; nothing is posed.
// Animators advance once per frame at the animation stage, after the tweens. The controller is
// read at the first use (a call, or the first frame): it enters the default state then.
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

template <class T> class TypeBuilder;

class Animator : public Behaviour {
public:
    static void Describe(TypeBuilder<Animator>& t);

    AnimatorController controller;
    float speed = 1;            // scales every state and cross-fade
    bool unscaledTime = false;  // true: runs on real time, also while the time scale is 0

    void OnEnable() override;
    // Starts over from the controller (default state, default parameter values); call it
    // after changing `controller` from code once the animator has been used.
    void Rebind();

    // Enters `state` at `normalizedTime`; when that is negative and the state is already
    // playing, it goes on. Unknown states are refused with a warning.
    void Play(const std::string& state, float normalizedTime = -1);
    // Reads as `state` at once, restarted; the previous state's weight fades over `seconds`.
    void CrossFadeInFixedTime(const std::string& state, float seconds);

    // Triggers stay set until a transition consumes them or ResetTrigger clears them.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return controller.FindParameter(name) >= 0; }
    bool HasState(const std::string& name) const { return controller.FindState(name) >= 0; }

    // The state now playing ("" without states); during a cross-fade, its target.
    const std::string& currentState() const;
    bool IsInState(const std::string& name) const { return currentState() == name; }
    // Time in the current state in lengths (1 = one full length; grows past 1).
    float normalizedTime() const { return time_; }
    bool isInTransition() const { return fadeFrom_ >= 0; }
    // The state faded out of, during a cross-fade ("" otherwise).
    const std::string& previousState() const;
    // Weight of the current state: 0 to 1 over a cross-fade, else 1.
    float blendWeight() const { return fadeFrom_ >= 0 && fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f; }

    // Advances by `seconds` (before `speed`); the animation stage calls it once per frame.
    void Tick(float seconds);

private:
    friend class AnimatorSystem;
    void Init();
    void Enter(int state, float normalizedTime);
    bool Parameter(const std::string& name, AnimatorParameterType type, const char* what, int& index) const;
    void FireEvents(int state, float from, float to, bool inclusive);
    bool EvaluateTransitions();
    bool Holds(const AnimatorCondition& c) const;

    bool init_ = false;
    bool registered_ = false;
    std::vector<float> values_;  // per parameter
    std::vector<int> fromIndex_, toIndex_;  // per transition; -1 from Any
    int current_ = -1;
    std::string currentName_;
    float time_ = 0;
    bool fresh_ = false;  // entered since the last tick: events at the entry time fire
    int fadeFrom_ = -1;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    unsigned changes_ = 0;  // counts state changes, so a tick notices those made by events
};

}  // namespace engine
