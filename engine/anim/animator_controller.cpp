/*
 * Reads an animator controller from JSON, writes it back and copies it, and finds states and
 * parameters by name. Reading reports mistakes through the context and mostly goes on, so one read
 * can list several of them and leave a partly filled controller. States and parameters are read
 * before whatever names them, since transitions, events, the default state and each state's `next`
 * are checked against those lists. The four lists are sized to their JSON arrays first, so an
 * entry has the same index in both, even where its content was refused.
 */
#include "engine/anim/animator_controller.h"

#include <initializer_list>

#include "engine/core/type_registry.h"

namespace engine {

// A linear search: the first of equal names wins and -1 means none. The result is a position in
// `states`, so it holds only while that list keeps its order.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

namespace {

// In the order of AnimatorParameterType, because the code casts between these indices and the enum
// both ways. The condition kinds in ReadCondition follow the same order, so change them together.
const char* const kTypeNames[] = {"Trigger", "Bool", "Float", "Int"};

// Returns false only when `j` is not an object at all. An unknown key is reported but the answer
// stays true, so the caller still reads the keys it knows.
bool CheckObject(const json& j, std::initializer_list<const char*> keys, const char* what, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected ") + what + " object, found " + codec::Describe(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            ReadContext::Scope s(ctx, it.key());
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            ctx.Error("unknown key \"" + it.key() + "\" of " + what + " (" + list + ")");
        }
    }
    return true;
}

// A missing optional key leaves `out` as it was. A required text is refused when missing and also
// when empty.
void ReadText(const json& j, const char* key, std::string& out, ReadContext& ctx, bool required) {
    if (!j.contains(key)) {
        if (required) ctx.Error(std::string("\"") + key + "\" is required");
        return;
    }
    ReadContext::Scope s(ctx, key);
    FieldCodec<std::string>::read(j[key], out, ctx);
    if (required && out.empty()) ctx.Error("must not be empty");
}

// Without the key `out` keeps the value it came with, so the default is whatever the caller put
// there: a fresh struct's initial value, or a local such as `value = true` in ReadCondition.
template <class T>
void ReadValue(const json& j, const char* key, T& out, ReadContext& ctx) {
    if (!j.contains(key)) return;
    ReadContext::Scope s(ctx, key);
    FieldCodec<T>::read(j[key], out, ctx);
}

void ReadStates(const json& j, AnimatorController& v, ReadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected an array of states, found " + codec::Describe(j)); return; }
    // Starts from fresh entries, so keys left out take the defaults of AnimatorState and nothing
    // of an earlier list remains.
    v.states.assign(j.size(), AnimatorState{});
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        AnimatorState& st = v.states[i];
        // A bare string is short for a state with just a name: "Idle" reads like {"name": "Idle"}.
        if (j[i].is_string()) {
            st.name = j[i].get<std::string>();
        } else if (CheckObject(j[i], {"name", "length", "speed", "loop", "next"}, "a state", ctx)) {
            ReadText(j[i], "name", st.name, ctx, true);
            ReadValue(j[i], "length", st.length, ctx);
            ReadValue(j[i], "speed", st.speed, ctx);
            ReadValue(j[i], "loop", st.loop, ctx);
            ReadText(j[i], "next", st.next, ctx, false);
            // Animator::Tick divides by the length, so it has to be above 0.
            if (st.length <= 0) { ReadContext::Scope k(ctx, "length"); ctx.Error("a state's length is above 0 seconds"); }
        }
        if (st.name.empty()) ctx.Error("a state needs a name");
        // The animator turns this word into -1 when it is a transition's source, so a state of
        // that name could not be told apart from it.
        if (st.name == kAnyState) ctx.Error("\"Any\" is reserved for transitions from every state");
        // Looks at earlier entries only, so of two equal names the second is reported. Empty names
        // are skipped, as they have had their own error.
        for (size_t k = 0; k < i; ++k)
            if (!st.name.empty() && v.states[k].name == st.name) ctx.Error("state \"" + st.name + "\" is declared twice");
    }
}

void ReadParameters(const json& j, AnimatorController& v, ReadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected an array of parameters, found " + codec::Describe(j)); return; }
    v.parameters.assign(j.size(), AnimatorParameter{});
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        AnimatorParameter& p = v.parameters[i];
        if (!CheckObject(j[i], {"name", "type", "default"}, "a parameter", ctx)) continue;
        ReadText(j[i], "name", p.name, ctx, true);
        std::string type;
        ReadText(j[i], "type", type, ctx, true);
        bool known = false;
        for (int t = 0; t < 4; ++t)
            if (type == kTypeNames[t]) { p.type = AnimatorParameterType(t); known = true; }
        if (!type.empty() && !known) {
            ReadContext::Scope k(ctx, "type");
            ctx.Error("unknown parameter type \"" + type + "\" (Trigger, Bool, Float, Int)");
        }
        // Read only when the type is known, since the type decides how the value is parsed. The
        // values end up in one float field: true becomes 1, and the int 3 becomes 3.0.
        if (j[i].contains("default") && known) {
            ReadContext::Scope k(ctx, "default");
            const json& d = j[i]["default"];
            switch (p.type) {
                case AnimatorParameterType::Trigger: ctx.Error("a trigger has no default"); break;
                case AnimatorParameterType::Bool: {
                    bool b = false;
                    FieldCodec<bool>::read(d, b, ctx);
                    p.defaultValue = b ? 1.0f : 0.0f;
                    break;
                }
                case AnimatorParameterType::Float: FieldCodec<float>::read(d, p.defaultValue, ctx); break;
                case AnimatorParameterType::Int: {
                    int n = 0;
                    FieldCodec<int>::read(d, n, ctx);
                    p.defaultValue = float(n);
                    break;
                }
            }
        }
        for (size_t k = 0; k < i; ++k)
            if (!p.name.empty() && v.parameters[k].name == p.name)
                ctx.Error("parameter \"" + p.name + "\" is declared twice");
    }
}

// A condition from {"trigger": n}, {"bool": n, "value": b} or {"float"|"int": n, "greater"|"less"|
// "equals"|"notEqual": x}; the parameter must be declared with that type.
void ReadCondition(const json& j, const AnimatorController& v, std::vector<AnimatorCondition>& out,
                   ReadContext& ctx) {
    // Indexed like kTypeNames, so `k` is also the parameter type the condition needs. An object
    // may carry more than one kind, and each adds a condition: {"trigger": "hit", "bool": "armed"}
    // gives two, and the transition needs both.
    const char* kinds[] = {"trigger", "bool", "float", "int"};
    for (int k = 0; k < 4; ++k) {
        if (!j.contains(kinds[k])) continue;
        AnimatorCondition c;
        {
            // This scope is for the parameter's name alone. The comparison keys read below are its
            // siblings in the JSON, so the block ends before them.
            ReadContext::Scope s(ctx, kinds[k]);
            FieldCodec<std::string>::read(j[kinds[k]], c.parameter, ctx);
            const int p = v.FindParameter(c.parameter);
            if (p < 0) ctx.Error("no parameter \"" + c.parameter + "\" is declared");
            else if (int(v.parameters[size_t(p)].type) != k)
                ctx.Error("parameter \"" + c.parameter + "\" is a " + kTypeNames[int(v.parameters[size_t(p)].type)] +
                          ", not a " + kTypeNames[k]);
        }
        // `value` may be left out: {"bool": "armed"} asks for true. A trigger, with `k` at 0,
        // takes neither branch and keeps the mode a new AnimatorCondition has.
        if (k == 1) {
            bool value = true;
            ReadValue(j, "value", value, ctx);
            c.mode = value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
        } else if (k >= 2) {
            const char* cmp[] = {"greater", "less", "equals", "notEqual"};
            const AnimatorConditionMode modes[] = {AnimatorConditionMode::Greater, AnimatorConditionMode::Less,
                                                   AnimatorConditionMode::Equals, AnimatorConditionMode::NotEqual};
            // Exactly one comparison is allowed. {"int": "ammo", "less": 3} counts 1 and stores
            // Less with threshold 3; none at all, or "less" together with "greater", gives 0 or 2
            // and is an error.
            int found = 0;
            for (int m = 0; m < 4; ++m)
                if (j.contains(cmp[m])) {
                    ++found;
                    c.mode = modes[m];
                    ReadValue(j, cmp[m], c.threshold, ctx);
                }
            if (found != 1) ctx.Error(std::string("a ") + kinds[k] + " condition needs one of greater, less, equals, notEqual");
        }
        // Added even after an error, so that ReadTransitions does not also complain that the
        // transition has no condition.
        out.push_back(c);
    }
    // CheckObject knows which keys may occur but not which belong together, so a `value` or a
    // comparison without its parameter is caught here.
    if (j.contains("value") && !j.contains("bool")) ctx.Error("\"value\" belongs to a bool condition");
    for (const char* cmp : {"greater", "less", "equals", "notEqual"})
        if (j.contains(cmp) && !j.contains("float") && !j.contains("int"))
            ctx.Error(std::string("\"") + cmp + "\" belongs to a float or int condition");
}

void ReadTransitions(const json& j, AnimatorController& v, ReadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected an array of transitions, found " + codec::Describe(j)); return; }
    v.transitions.assign(j.size(), AnimatorTransition{});
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        AnimatorTransition& t = v.transitions[i];
        const json& e = j[i];
        if (!CheckObject(e, {"from", "to", "trigger", "bool", "value", "float", "int", "greater", "less", "equals",
                             "notEqual", "conditions", "duration", "exitTime"},
                         "a transition", ctx))
            continue;
        ReadText(e, "from", t.from, ctx, true);
        ReadText(e, "to", t.to, ctx, true);
        // Any is accepted as a source, but the target below has to be a declared state.
        if (!t.from.empty() && t.from != kAnyState && v.FindState(t.from) < 0) {
            ReadContext::Scope k(ctx, "from");
            ctx.Error("no state \"" + t.from + "\"");
        }
        if (!t.to.empty() && v.FindState(t.to) < 0) {
            ReadContext::Scope k(ctx, "to");
            ctx.Error("no state \"" + t.to + "\"");
        }
        // Conditions may stand in the transition itself, in a `conditions` list, or in both; they
        // are gathered in one list and have to hold together.
        ReadCondition(e, v, t.conditions, ctx);
        if (e.contains("conditions")) {
            ReadContext::Scope k(ctx, "conditions");
            const json& list = e["conditions"];
            if (!list.is_array()) ctx.Error("expected an array of conditions, found " + codec::Describe(list));
            else
                for (size_t c = 0; c < list.size(); ++c) {
                    ReadContext::Scope cs(ctx, c);
                    if (CheckObject(list[c], {"trigger", "bool", "value", "float", "int", "greater", "less", "equals",
                                              "notEqual"},
                                    "a condition", ctx))
                        ReadCondition(list[c], v, t.conditions, ctx);
                }
        }
        ReadValue(e, "duration", t.duration, ctx);
        ReadValue(e, "exitTime", t.exitTime, ctx);
        // With neither, the animator could take the transition on the first tick in its source
        // state, because an empty condition list counts as met.
        if (t.conditions.empty() && t.exitTime < 0)
            ctx.Error("a transition needs a condition (trigger, bool, float, int) or an exitTime");
        if (t.from == kAnyState && t.exitTime >= 0) ctx.Error("a transition from Any has no exitTime");
    }
}

void ReadEvents(const json& j, AnimatorController& v, ReadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected an array of events, found " + codec::Describe(j)); return; }
    // Sized before reading: the wired calls' references resolve into these elements later.
    v.events.clear();
    v.events.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        AnimationEventSpec& ev = v.events[i];
        if (!CheckObject(j[i], {"state", "time", "calls"}, "an event", ctx)) continue;
        ReadText(j[i], "state", ev.state, ctx, true);
        if (!ev.state.empty() && v.FindState(ev.state) < 0) {
            ReadContext::Scope k(ctx, "state");
            ctx.Error("no state \"" + ev.state + "\"");
        }
        ReadValue(j[i], "time", ev.time, ctx);
        // Animator::FireEvents adds the number of the pass to this time, so 0.25 in a looping
        // state comes round at 0.25, 1.25 and 2.25.
        if (ev.time < 0 || ev.time > 1) {
            ReadContext::Scope k(ctx, "time");
            ctx.Error("an event's time is a normalized time, 0 to 1");
        }
        if (j[i].contains("calls")) {
            ReadContext::Scope k(ctx, "calls");
            FieldCodec<EventList>::read(j[i]["calls"], ev.calls, ctx);
        }
    }
}

}  // namespace

// A list whose key is left out keeps what `v` already held, and the checks by name then run
// against that.
void FieldCodec<AnimatorController>::read(const json& j, AnimatorController& v, ReadContext& ctx) {
    if (!CheckObject(j, {"defaultState", "states", "parameters", "transitions", "events"}, "an animator controller",
                     ctx))
        return;
    // States and parameters first: transitions and events are checked against them.
    if (j.contains("states")) { ReadContext::Scope s(ctx, "states"); ReadStates(j["states"], v, ctx); }
    if (j.contains("parameters")) { ReadContext::Scope s(ctx, "parameters"); ReadParameters(j["parameters"], v, ctx); }
    if (j.contains("transitions")) { ReadContext::Scope s(ctx, "transitions"); ReadTransitions(j["transitions"], v, ctx); }
    if (j.contains("events")) { ReadContext::Scope s(ctx, "events"); ReadEvents(j["events"], v, ctx); }
    ReadText(j, "defaultState", v.defaultState, ctx, false);
    if (!v.defaultState.empty() && v.FindState(v.defaultState) < 0) {
        ReadContext::Scope s(ctx, "defaultState");
        ctx.Error("no state \"" + v.defaultState + "\"");
    }
    // Checked once the whole list is there, because a state may name one that comes later in it.
    for (size_t i = 0; i < v.states.size(); ++i)
        if (!v.states[i].next.empty() && v.FindState(v.states[i].next) < 0) {
            ReadContext::Scope s(ctx, "states");
            ReadContext::Scope si(ctx, i);
            ReadContext::Scope sn(ctx, "next");
            ctx.Error("no state \"" + v.states[i].next + "\"");
        }
}

// Writes the long form whatever was read: the state "Idle" given as a bare string comes back as an
// object, and conditions given in the transition itself move into its `conditions` list.
json FieldCodec<AnimatorController>::write(const AnimatorController& v, const TypeRegistry& types) {
    json o = json::object();
    o["defaultState"] = v.defaultState;
    json states = json::array();
    for (const auto& s : v.states) {
        json e = {{"name", s.name}, {"length", s.length}, {"speed", s.speed}, {"loop", s.loop}};
        if (!s.next.empty()) e["next"] = s.next;
        states.push_back(e);
    }
    o["states"] = states;
    json params = json::array();
    for (const auto& p : v.parameters) {
        json e = {{"name", p.name}, {"type", kTypeNames[int(p.type)]}};
        // A trigger gets no `default` key, since ReadParameters refuses one.
        if (p.type == AnimatorParameterType::Bool) e["default"] = p.defaultValue != 0;
        else if (p.type == AnimatorParameterType::Float) e["default"] = p.defaultValue;
        else if (p.type == AnimatorParameterType::Int) e["default"] = int(p.defaultValue);
        params.push_back(e);
    }
    o["parameters"] = params;
    json transitions = json::array();
    for (const auto& t : v.transitions) {
        json conds = json::array();
        for (const auto& c : t.conditions) {
            // A condition stores the parameter's name but not its type, so the type is looked up
            // to choose the keys. With an undeclared parameter it is written as a trigger.
            const int p = v.FindParameter(c.parameter);
            const AnimatorParameterType type = p >= 0 ? v.parameters[size_t(p)].type : AnimatorParameterType::Trigger;
            json e;
            switch (type) {
                case AnimatorParameterType::Trigger: e = {{"trigger", c.parameter}}; break;
                case AnimatorParameterType::Bool:
                    e = {{"bool", c.parameter}, {"value", c.mode == AnimatorConditionMode::If}};
                    break;
                // Float and int conditions differ only in the first key; the mode gives the
                // second, as in {"int": "ammo", "less": 3}.
                default: {
                    const char* cmp = c.mode == AnimatorConditionMode::Greater ? "greater"
                                    : c.mode == AnimatorConditionMode::Less ? "less"
                                    : c.mode == AnimatorConditionMode::Equals ? "equals" : "notEqual";
                    e = {{type == AnimatorParameterType::Float ? "float" : "int", c.parameter}, {cmp, c.threshold}};
                }
            }
            conds.push_back(e);
        }
        json e = {{"from", t.from}, {"to", t.to}, {"conditions", conds}, {"duration", t.duration}};
        // A negative value stands for no exit time and is expressed by leaving the key out.
        if (t.exitTime >= 0) e["exitTime"] = t.exitTime;
        transitions.push_back(e);
    }
    o["transitions"] = transitions;
    json events = json::array();
    for (const auto& ev : v.events)
        events.push_back({{"state", ev.state}, {"time", ev.time}, {"calls", FieldCodec<EventList>::write(ev.calls, types)}});
    o["events"] = events;
    return o;
}

// The other parts are assigned whole, but an event's calls go through their own codec, which is
// handed the remap `m` for their references.
void FieldCodec<AnimatorController>::copy(const AnimatorController& s, AnimatorController& d, const RefRemap& m) {
    d.defaultState = s.defaultState;
    d.states = s.states;
    d.parameters = s.parameters;
    d.transitions = s.transitions;
    d.events.clear();
    // Sized once before the loop, so no event moves in memory after its calls have been copied.
    d.events.resize(s.events.size());
    for (size_t i = 0; i < s.events.size(); ++i) {
        d.events[i].state = s.events[i].state;
        d.events[i].time = s.events[i].time;
        FieldCodec<EventList>::copy(s.events[i].calls, d.events[i].calls, m);
    }
}

}  // namespace engine
