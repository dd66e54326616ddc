#pragma once
// What an animator plays, as scene data: named states, parameters, transitions and events.
//
//   "controller": {
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "loop": true}, {"name": "Open", "length": 0.5, "next": "Opened"}, "Opened" ],
//     "parameters": [ {"name": "Kill", "type": "Trigger"}, {"name": "Detect", "type": "Bool", "default": false} ],
//     "transitions": [ {"from": "Any", "to": "Dead", "trigger": "Kill"},
//                      {"from": "Idle", "to": "Walk", "bool": "Detect", "value": true, "duration": 0.25},
//                      {"from": "Walk", "to": "Run", "conditions": [{"float": "Speed", "greater": 2}]},
//                      {"from": "Opened", "to": "Idle", "exitTime": 1} ],
//     "events": [ {"state": "Open", "time": 0.5, "calls": [ ...wired calls... ]} ] }
//
// A state is a name or {"name", "length" (seconds, 1), "speed" (1), "loop" (false), "next"
// (played when a state that does not loop ends)}. Every name used must be declared; the
// loader reports each mistake with its path.
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/type_registry.h"  // FieldCodec

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    float speed = 1;
    bool loop = false;
    std::string next;
};

struct AnimatorTransition {
    std::string from;  // a state, or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are consumed
    float duration = 0;   // cross-fade seconds; 0 switches at once
    float exitTime = -1;  // normalized time of `from` before which the transition waits; -1: none
};

struct AnimationEventSpec {
    std::string state;
    float time = 0;  // normalized time in the state, 0 to 1
    EventList calls;
};

struct AnimatorController {
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationEventSpec> events;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
};

inline constexpr const char* kAnyState = "Any";

template <>
struct FieldCodec<AnimatorController> {
    static void read(const json& j, AnimatorController& v, ReadContext& ctx);
    static json write(const AnimatorController& v, const TypeRegistry& types);
    static void copy(const AnimatorController& s, AnimatorController& d, const RefRemap& m);
};

}  // namespace engine
