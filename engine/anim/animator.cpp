/*
 * Runs animators as state machines over normalized time: a per-world service lists the enabled
 * ones and ticks them once per frame. A tick moves the fade and the state's time on, fires the
 * events passed, then follows the state's `next` or the first transition that holds. Parameter
 * values sit in one float array, which exists only after the lazy set-up, so calls that need it
 * run that first. Entering a state bumps a counter, which is how a tick notices that an event's
 * call changed the state.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

// Advances the enabled animators of a world once per frame, after the tweens.
class AnimatorSystem : public Service {
public:
    explicit AnimatorSystem(World& world) : Service(world) { world.Hook(Stage::Animate, *this, 10); }

    // `registered_` prevents double entries: an animator disabled and enabled again before the
    // list is next tidied still has its old one.
    void Add(Animator& a) {
        if (a.registered_) return;
        a.registered_ = true;
        animators_.emplace_back(&a);
    }

    void OnStage(Stage stage) override {
        if (stage != Stage::Animate) return;
        const float game = world().time().deltaTime(), real = world().time().unscaledDeltaTime();
        // Animators enabled by events during the pass start with the next frame.
        const size_t n = animators_.size();
        // Goes by index, since a callback that enables another animator appends to the list and
        // may move its storage.
        for (size_t i = 0; i < n; ++i) {
            Animator* a = animators_[i].get();
            if (a && a->isActiveAndEnabled()) a->Tick(a->unscaledTime ? real : game);
        }
        // Tidies the list in place and in order: with A and C enabled and B disabled, C moves to
        // slot 1 and the size becomes 2. Clearing `registered_` lets OnEnable add a dropped
        // animator again.
        size_t w = 0;
        for (size_t i = 0; i < animators_.size(); ++i) {
            Animator* a = animators_[i].get();
            if (a && a->isActiveAndEnabled()) animators_[w++] = animators_[i];
            else if (a) a->registered_ = false;
        }
        animators_.resize(w);
    }

private:
    std::vector<Ref<Animator>> animators_;
};

// Play and SetBool take two arguments, so the operations wrap them to need just a name. Play then
// runs with its default time of -1, so naming the state already playing does not restart it.
void Animator::Describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .state("currentState", &Animator::currentName_)
        .state("normalizedTime", &Animator::time_)
        .op("Play", std::function<void(Animator&, std::string)>([](Animator& a, std::string s) { a.Play(s); }))
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("SetBoolTrue", std::function<void(Animator&, std::string)>([](Animator& a, std::string s) { a.SetBool(s, true); }))
        .op("SetBoolFalse", std::function<void(Animator&, std::string)>([](Animator& a, std::string s) { a.SetBool(s, false); }));
}

void Animator::OnEnable() { world().get<AnimatorSystem>().Add(*this); }

void Animator::Rebind() {
    init_ = false;
    current_ = -1;
    currentName_.clear();
    time_ = 0;
    fadeFrom_ = -1;
    Init();
}

// `fromIndex_` and `toIndex_` run parallel to the controller's transitions and `values_` to its
// parameters, so changing those lists, or the order of the states, needs a Rebind.
void Animator::Init() {
    if (init_) return;
    init_ = true;
    values_.clear();
    for (const auto& p : controller.parameters) values_.push_back(p.defaultValue);
    fromIndex_.clear();
    toIndex_.clear();
    for (const auto& t : controller.transitions) {
        fromIndex_.push_back(t.from == kAnyState ? -1 : controller.FindState(t.from));
        toIndex_.push_back(controller.FindState(t.to));
    }
    // Without a named default the first state is used. With no states the size check fails and
    // `current_` stays -1, which Tick takes as nothing to play.
    int first = controller.defaultState.empty() ? 0 : controller.FindState(controller.defaultState);
    if (first >= 0 && size_t(first) < controller.states.size()) Enter(first, 0);
}

void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    currentName_ = controller.states[size_t(state)].name;
    time_ = normalizedTime < 0 ? 0 : normalizedTime;
    fresh_ = true;
    ++changes_;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    Init();
    const int s = controller.FindState(state);
    if (s < 0) {
        world().log().Warning("Animator on " + gameObject().path() + ": no state \"" + state + "\"");
        return;
    }
    // An explicit time, even 0, gets past this and restarts the state. On the early return a
    // running fade is left as it is.
    if (normalizedTime < 0 && s == current_) return;
    fadeFrom_ = -1;
    Enter(s, normalizedTime);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds) {
    Init();
    const int s = controller.FindState(state);
    if (s < 0) {
        world().log().Warning("Animator on " + gameObject().path() + ": no state \"" + state + "\"");
        return;
    }
    if (seconds > 0 && current_ >= 0) {
        // Must be taken before Enter overwrites `current_`. A fade begun during another starts
        // from that one's target, and the older source is dropped.
        fadeFrom_ = current_;
        fadeElapsed_ = 0;
        fadeDuration_ = seconds;
    } else {
        fadeFrom_ = -1;
    }
    Enter(s, 0);
}

const std::string& Animator::currentState() const {
    const_cast<Animator*>(this)->Init();
    return currentName_;
}

const std::string& Animator::previousState() const {
    static const std::string none;
    return fadeFrom_ >= 0 ? controller.states[size_t(fadeFrom_)].name : none;
}

// On false, `index` is -1 or points at a parameter of another type, so callers use it only after
// true; the getters then fall back to false or 0.
bool Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* what, int& index) const {
    // Parameters are read lazily too: the default state and values exist from the first use.
    const_cast<Animator*>(this)->Init();
    index = controller.FindParameter(name);
    if (index >= 0 && controller.parameters[size_t(index)].type == type) return true;
    world().log().Warning("Animator on " + gameObject().path() + ": " +
                          (index < 0 ? "no parameter \"" + name + "\"" : "parameter \"" + name + "\" is not a " + what));
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    int i;
    if (Parameter(name, AnimatorParameterType::Trigger, "trigger", i)) values_[size_t(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    int i;
    if (Parameter(name, AnimatorParameterType::Trigger, "trigger", i)) values_[size_t(i)] = 0;
}
bool Animator::GetTrigger(const std::string& name) const {
    int i;
    return Parameter(name, AnimatorParameterType::Trigger, "trigger", i) && values_[size_t(i)] != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    int i;
    if (Parameter(name, AnimatorParameterType::Bool, "bool", i)) values_[size_t(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    int i;
    return Parameter(name, AnimatorParameterType::Bool, "bool", i) && values_[size_t(i)] != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    int i;
    if (Parameter(name, AnimatorParameterType::Float, "float", i)) values_[size_t(i)] = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i;
    return Parameter(name, AnimatorParameterType::Float, "float", i) ? values_[size_t(i)] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    int i;
    if (Parameter(name, AnimatorParameterType::Int, "int", i)) values_[size_t(i)] = float(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i;
    return Parameter(name, AnimatorParameterType::Int, "int", i) ? int(values_[size_t(i)]) : 0;
}

// Events fire before transitions are checked, so a trigger set by an event can be used in the same
// tick.
void Animator::Tick(float seconds) {
    Init();
    const float d = seconds * speed;
    if (fadeFrom_ >= 0) {
        fadeElapsed_ += d;
        if (fadeElapsed_ >= fadeDuration_) fadeFrom_ = -1;
    }
    if (current_ < 0) return;
    const AnimatorState& st = controller.states[size_t(current_)];
    const float before = time_;
    const bool inclusive = fresh_;
    fresh_ = false;
    // Seconds become lengths: 0.5 s at state speed 2 in a state 4 s long adds 0.25.
    time_ += d * st.speed / st.length;
    const unsigned changes = changes_;
    FireEvents(current_, before, time_, inclusive);
    if (changes_ != changes) return;  // an event changed the state
    // `next` goes before the transitions, which are not looked at on this tick. The new state
    // begins at 0; time beyond the end is not carried over.
    if (!st.loop && time_ >= 1 && !st.next.empty()) {
        Play(st.next, 0);
        return;
    }
    EvaluateTransitions();
}

void Animator::FireEvents(int state, float from, float to, bool inclusive) {
    if (controller.events.empty()) return;
    const AnimatorState& st = controller.states[size_t(state)];
    // A looping state fires its events once per pass; a state that does not loop, once.
    int firstPass = 0, lastPass = 0;
    // Going from 0.9 to 1.2 covers passes 0 and 1, so an event at 0.1 is tried at 0.1 and 1.1 and
    // fires at 1.1. The limit bounds the work of one very long tick.
    if (st.loop) {
        firstPass = int(std::floor(from));
        lastPass = std::min(int(std::floor(to)), firstPass + 100);
    }
    const unsigned changes = changes_;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (size_t i = 0; i < controller.events.size(); ++i) {
            const AnimationEventSpec& ev = controller.events[i];
            if (ev.state != st.name) continue;
            const float t = ev.time + float(pass);
            // The start is excluded, because the tick before already fired the events exactly
            // there. Within a pass events fire in data order, not in order of time.
            if ((inclusive ? t >= from : t > from) && t <= to) {
                ev.calls.Invoke();
                if (changes_ != changes) return;  // the event moved the animator elsewhere
            }
        }
    }
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const int p = controller.FindParameter(c.parameter);
    if (p < 0) return false;
    const float v = values_[size_t(p)];
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0;
        case AnimatorConditionMode::IfNot: return v == 0;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

bool Animator::EvaluateTransitions() {
    // Transitions from Any first, then those of the current state, each in data order; the
    // first whose conditions hold is taken. Any never re-enters the state already playing.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < controller.transitions.size(); ++i) {
            const int from = fromIndex_[i], to = toIndex_[i];
            if (to < 0 || (pass == 0 ? from != -1 : from != current_)) continue;
            if (from == -1 && to == current_) continue;
            const AnimatorTransition& tr = controller.transitions[i];
            // A negative `exitTime` means none. Time is not wrapped, so in a looping state an exit
            // time of 0.8 still counts as reached at 1.3.
            if (tr.exitTime >= 0 && time_ < tr.exitTime) continue;
            bool ok = true;
            for (const auto& c : tr.conditions) ok = ok && Holds(c);
            if (!ok) continue;
            // Only the transition taken uses up its triggers; one whose other conditions fail
            // leaves them set for later ticks.
            for (const auto& c : tr.conditions) {
                const int p = controller.FindParameter(c.parameter);
                if (p >= 0 && controller.parameters[size_t(p)].type == AnimatorParameterType::Trigger)
                    values_[size_t(p)] = 0;
            }
            if (tr.duration > 0) CrossFadeInFixedTime(tr.to, tr.duration);
            else Play(tr.to, 0);
            return true;
        }
    }
    return false;
}

}  // namespace engine
