/*
 * Checks a parsed scenario against tables that say which keys each object takes and what each
 * value must be. CheckScenario runs one Checker over the document: CheckObject compares an object
 * with its Shape and hands the values to CheckValue, which passes steps and expectations to
 * CheckKind, which picks a Shape and goes back to CheckObject. After the values come the checks
 * that need several keys at once, in CheckNames and CheckRules. Problems are collected as text
 * instead of stopping the pass, so an empty list is the sign of a valid scenario. The frame time
 * is read before the steps, since limits in seconds depend on it. The trace names, the conversion
 * of seconds to frames and the help text sit at the end.
 */
#include "apps/darkhouse/scenario_format.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/core/settings_store.h"
#include "engine/core/strings.h"
#include "engine/core/type_registry.h"

#include "engine/input/scripted_input.h"

namespace darkhouse {

using engine::json;

namespace {

// What a key's value must be.
enum class V {
    // Passes whatever is given. An "arg" is matched to its operation later, in CheckNames; the
    // "value" of a field is not compared with the field's type here.
    Any,
    Text,
    Path,
    Bool,
    Count,
    // Bounded by the frames it comes to at the scenario's own frame time, not by a fixed number of
    // seconds.
    Seconds,
    Number,
    FrameTime,
    Seed,
    Type,
    // Only tested for being a text; whether the component has the operation is settled in
    // CheckNames, which also knows the type. The same goes for Field.
    Op,
    Field,
    Setting,
    Settings,
    Input,
    Vec3,
    Point,      // [x, z]
    Points,     // [[x, z], ...], at least one
    LookAt,     // PATH or [x, y, z]
    Radius,     // metres, above 0
    Degrees,    // a tolerance in degrees, above 0 and at most 90
    Tolerance,  // a number, 0 or more
    Lines,      // a count of log lines, 0 or more
    Levels,     // a log level name, or a list of them
    Vec3Skip,   // [x, y, z], where null skips an axis
    Args,       // a list of operation arguments
    Traces,
    Paths,
    Object,
    Steps,
    Expectations
};

struct Shape;
struct Key {
    const char* name;
    V kind;
    bool required = true;
    const Shape* shape = nullptr;  // for V::Object
};
struct Shape {
    // Part of the error messages, but also what CheckNames and CheckRules compare to tell shapes
    // apart. Rewording one here without changing those comparisons silently turns its rules off.
    const char* what;  // "a frames step"
    // Their order is the order of the value checks, and so of the errors, and of the list KeyList
    // prints.
    std::vector<Key> keys;
};

// ---- the format ----

const Shape kCall{"a call",
                  {{"target", V::Path}, {"component", V::Type}, {"op", V::Op}, {"arg", V::Any, false}, {"args", V::Args, false}}};
const Shape kSet{"a set", {{"target", V::Path}, {"component", V::Type}, {"field", V::Field}, {"value", V::Any}}};
// "to" and "path" are both optional in the table because exactly one of them must be present,
// which a single Key cannot say; CheckRules enforces it.
const Shape kWalk{"a walk", {{"to", V::Point, false}, {"path", V::Points, false}, {"radius", V::Radius, false}, {"sprint", V::Bool, false}}};
const Shape kLook{"a look", {{"at", V::LookAt}, {"tolerance", V::Degrees, false}}};
// Takes plain vectors: a null axis, which the pose expectations allow, is refused here.
const Shape kPlace{"a place", {{"target", V::Path}, {"position", V::Vec3, false}, {"rotation", V::Vec3, false}}};

// Each kind is told by its first key; the order picks the kind when several are present.
struct Kind {
    // The key CheckKind looks for. It need not be the first in the shape: expectations about an
    // object all begin with "target", so they are told apart by "exists", "position", "component"
    // and the like.
    const char* key;
    Shape shape;
};
// "input" has to stay ahead of "frames", because an input step holds both keys. With the two
// swapped, {"input": {...}, "frames": 3} would be taken for a frames step and its "input" reported
// as a key that does not belong.
const std::vector<Kind> kSteps = {
    {"input", {"an input step", {{"input", V::Input}, {"frames", V::Count}}}},
    {"frames", {"a frames step", {{"frames", V::Count}}}},
    {"seconds", {"a seconds step", {{"seconds", V::Seconds}}}},
    {"until", {"an until step", {{"until", V::Expectations}, {"timeout", V::Seconds}}}},
    {"call", {"a call step", {{"call", V::Object, true, &kCall}}}},
    {"set", {"a set step", {{"set", V::Object, true, &kSet}}}},
    {"setting", {"a setting step", {{"setting", V::Text}, {"value", V::Setting, false}, {"delete", V::Bool, false}}}},
    {"place", {"a place step", {{"place", V::Object, true, &kPlace}}}},
    {"walk", {"a walk step", {{"walk", V::Object, true, &kWalk}, {"timeout", V::Seconds, false}}}},
    {"look", {"a look step", {{"look", V::Object, true, &kLook}, {"timeout", V::Seconds, false}}}},
    {"click", {"a click step", {{"click", V::Path}}}},
    {"dump", {"a dump step", {{"dump", V::Paths}}}},
    {"expect", {"an expect step", {{"expect", V::Expectations}}}},
};
// Keeps both pointers without copying the text, so they must outlive the tables; the callers pass
// string literals.
Shape PoseShape(const char* what, const char* key) {
    return {what, {{"target", V::Path}, {key, V::Vec3Skip}, {"tolerance", V::Tolerance, false}}};
}
const std::vector<Kind> kExpectations = {
    {"log",
     {"a log expectation",
      {{"log", V::Text}, {"level", V::Levels, false}, {"count", V::Lines, false}, {"min", V::Lines, false}, {"max", V::Lines, false}}}},
    {"noLog", {"a noLog expectation", {{"noLog", V::Text}, {"level", V::Levels, false}}}},
    {"timeScale", {"a timeScale expectation", {{"timeScale", V::Number}}}},
    {"setting",
     {"a setting expectation",
      {{"setting", V::Text}, {"value", V::Setting, false}, {"absent", V::Bool, false}, {"min", V::Number, false},
       {"max", V::Number, false}, {"tolerance", V::Tolerance, false}}}},
    {"exists", {"an exists expectation", {{"target", V::Path}, {"exists", V::Bool}}}},
    {"activeSelf", {"an activeSelf expectation", {{"target", V::Path}, {"activeSelf", V::Bool}}}},
    {"position", PoseShape("a position expectation", "position")},
    {"localPosition", PoseShape("a localPosition expectation", "localPosition")},
    {"rotation", PoseShape("a rotation expectation", "rotation")},
    {"localRotation", PoseShape("a localRotation expectation", "localRotation")},
    {"component",
     {"a field expectation",
      {{"target", V::Path}, {"component", V::Type}, {"field", V::Field}, {"value", V::Any, false}, {"min", V::Number, false},
       {"max", V::Number, false}, {"tolerance", V::Tolerance, false}}}},
};
const Shape kScenario{"a scenario",
                      {{"scenes", V::Text, false},
                       {"start", V::Text},
                       {"settings", V::Settings, false},
                       {"frameTime", V::FrameTime, false},
                       {"seed", V::Seed, false},
                       {"traces", V::Traces, false},
                       {"steps", V::Steps}}};

// "comment" is added by hand because CheckObject accepts it in every shape without its being in
// the tables. For kLook the result is "at, tolerance, comment".
std::string KeyList(const Shape& s) {
    std::string out;
    for (const auto& k : s.keys) out += std::string(out.empty() ? "" : ", ") + k.name;
    return out + ", comment";
}

std::string KindList(const std::vector<Kind>& kinds) {
    std::string out;
    for (const auto& k : kinds) out += std::string(out.empty() ? "" : ", ") + k.key;
    return out;
}

// Also refuses numbers that fit a double but not a float: 1e39 is finite here, yet above FLT_MAX
// (about 3.4e38), and would not survive narrowing. Whole numbers pass.
bool IsFloat(const json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(FLT_MAX);
}

class Checker {
public:
    Checker(const std::string& file, const engine::TypeRegistry& types) : file_(file), types_(types) {}

    // Meant to be called once per Checker: errors_ and frameTime_ are not reset between calls. A
    // document that is not an object gives a single error, as there are no keys to go through.
    std::vector<std::string> Run(const json& doc) {
        if (!doc.is_object()) {
            Error("", "a scenario is an object {\"start\": ..., \"steps\": [...]}");
            return errors_;
        }
        // The frame time comes first: the seconds of every step are counted in frames of it.
        if (doc.contains("frameTime") && CheckValue(doc["frameTime"], V::FrameTime, "/frameTime"))
            frameTime_ = doc["frameTime"].get<double>();
        // "frameTime" is skipped because its value was checked above; a bad one would otherwise be
        // reported twice. It still counts as a known key. After a bad one frameTime_ stays at
        // 1/60, so the limits on seconds are worked out with that.
        CheckObject(doc, kScenario, "", {"frameTime"});
        return errors_;
    }

private:
    // The path is built from keys and list indexes on the way down, as in "/steps/2/call/op"; the
    // empty path of the document itself is shown as "/".
    void Error(const std::string& path, const std::string& why) {
        errors_.push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + why);
    }

    // Reports unknown keys first, then missing keys and bad values in the order of the shape, and
    // last the checks across keys. It carries on after each problem, so the later checks must cope
    // with values already found wrong.
    void CheckObject(const json& o, const Shape& shape, const std::string& path, std::vector<std::string> skip = {}) {
        if (!o.is_object()) {
            Error(path, "expected " + std::string(shape.what) + " {" + KeyList(shape) + "}, found " +
                            engine::codec::Describe(o));
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == "comment") continue;
            bool known = false;
            for (const auto& k : shape.keys) known = known || it.key() == k.name;
            if (known) continue;
            // A key put one level too high gets a pointer to its place: "radius" beside "walk"
            // instead of inside it is unknown to the walk step but known to kWalk, so the hint
            // names "walk". Only the shapes directly below this one are searched.
            std::string hint;
            for (const auto& k : shape.keys)
                if (k.shape)
                    for (const auto& inner : k.shape->keys)
                        if (it.key() == inner.name) hint = "; it goes inside \"" + std::string(k.name) + "\"";
            Error(path + "/" + it.key(), "\"" + it.key() + "\" does not belong in " + shape.what + " (it takes " +
                                             KeyList(shape) + ")" + hint);
        }
        for (const auto& k : shape.keys) {
            const std::string at = path + "/" + k.name;
            // Absent optional keys must leave the loop here, since reading an absent key from a
            // const json object is not allowed.
            if (!o.contains(k.name)) {
                if (k.required) Error(at, std::string(shape.what) + " needs \"" + k.name + "\"");
                continue;
            }
            bool skipped = false;
            for (const auto& s : skip) skipped = skipped || s == k.name;
            if (skipped) continue;
            if (k.kind == V::Object)
                CheckObject(o[k.name], *k.shape, at);
            else
                CheckValue(o[k.name], k.kind, at);
        }
        CheckNames(o, shape, path);
        // CheckKind applies the rules to the step's own object only, so the nested call and walk
        // objects get theirs here. The comparison is by address, which works because Key::shape
        // points at these very constants; a copied shape would not match. A rule for another
        // nested shape needs that shape added to this test.
        if (&shape == &kCall || &shape == &kWalk) CheckRules(o, shape.what, path);
    }

    // Type, operation and field names, once their siblings are known.
    void CheckNames(const json& o, const Shape& shape, const std::string& path) {
        // Acts on any object with a "component": calls, sets and field expectations. A missing or
        // non-text component has been reported by the key loop, so it returns without a second
        // error.
        if (!o.contains("component") || !o["component"].is_string()) return;
        const engine::TypeInfo* type = types_.find(o["component"].get<std::string>());
        if (!type) return;  // reported by CheckValue
        if (o.contains("op") && o["op"].is_string()) {
            const std::string op = o["op"].get<std::string>();
            const json* arg = o.contains("arg") ? &o["arg"] : nullptr;
            if (!type->FindOp(op, arg)) {
                // With both "arg" and "args" present it is unclear which list to test, so the
                // argument check is left out and CheckRules reports the clash.
                Error(path + "/op", "unknown operation \"" + op + "\" on " + type->name);
            } else if (std::string(shape.what) == "a call" && !(o.contains("arg") && o.contains("args"))) {
                // The arguments as a list: "args", "arg" as a list of one, or none (a null
                // reference for an operation that takes an object).
                json args = json::array();
                // So "args": [5, 6] is taken as it stands, "arg": 5 becomes [5], and a call with
                // neither is tested with [] or, for an operation on an object, [null].
                if (o.contains("args")) args = o["args"];
                else if (o.contains("arg")) args.push_back(o["arg"]);
                else if (const engine::OpInfo* obj = type->FindOp(op, nullptr, false); obj && obj->arg == engine::ArgKind::Object)
                    args.push_back(nullptr);
                std::string why;
                // An "args" that is not a list was already reported as a value, hence the is_array
                // test. The error is placed at the key the scenario really has, falling back to
                // "op" when there are no arguments.
                if (args.is_array() && !type->FindOpArgs(op, args, &why))
                    Error(path + (o.contains("args") ? "/args" : o.contains("arg") ? "/arg" : "/op"), why);
            }
        }
        if (o.contains("field") && o["field"].is_string()) {
            const std::string field = o["field"].get<std::string>();
            // Separates writing from reading: a read-only field may be expected but not set.
            const bool setting = std::string(shape.what) == "a set";
            const engine::FieldInfo* f = type->FindField(field);
            // "enabled" is accepted for every component type without a field lookup; "type"
            // likewise, but only in an expectation, so setting it goes through the normal lookup.
            if (field == "enabled" || (!setting && field == "type")) return;
            if (!f)
                Error(path + "/field", "unknown field \"" + field + "\" of " + type->name);
            else if (setting && f->readOnly)
                Error(path + "/field", type->name + "." + field + " is read-only state");
        }
    }

    // Picks the first entry of the table whose key is present and checks the object against that
    // shape alone; a second kind's key then shows up as one that does not belong. Empty objects
    // are turned away first, because the message for an unknown kind reads the first key.
    void CheckKind(const json& o, const std::vector<Kind>& kinds, const char* what, const std::string& path) {
        if (!o.is_object() || o.empty()) {
            Error(path, std::string("expected ") + what + " object such as {\"" + kinds[0].key + "\": ...}, found " +
                            engine::codec::Describe(o));
            return;
        }
        for (const auto& k : kinds)
            if (o.contains(k.key)) {
                CheckObject(o, k.shape, path);
                CheckRules(o, k.shape.what, path);
                return;
            }
        // Passes over a leading comment, so {"comment": "x", "jump": 1} is reported as unknown
        // "jump". An object holding nothing but a comment is reported under "comment"; the size
        // test keeps std::next from reaching the end.
        std::string first = o.begin().key() == "comment" && o.size() > 1 ? std::next(o.begin()).key() : o.begin().key();
        Error(path, std::string("unknown ") + what + " \"" + first + "\" (one of " + KindList(kinds) + ")");
    }

    // What a kind's keys cannot say one by one: which keys go together.
    void CheckRules(const json& o, const std::string& what, const std::string& path) {
        // Either bound alone makes a range, so "min" and "max" together count as one choice in the
        // sums below.
        const bool value = o.contains("value"), range = o.contains("min") || o.contains("max");
        if (what == "a setting expectation") {
            // "min" with "max" adds up to 1 and passes; "value" with "min" gives 2 and no key at
            // all gives 0, and both are errors.
            if (int(value) + int(range) + int(o.contains("absent")) != 1)
                Error(path, "a setting expectation takes one of \"value\", \"min\"/\"max\" or \"absent\": true");
            if (o.contains("absent") && o["absent"] != json(true))
                Error(path + "/absent", "\"absent\" is true when given (use \"value\" for a present key)");
        }
        // Equality catches both mistakes at once: the two forms together, and neither of them. The
        // same trick serves the setting step and the walk below.
        if (what == "a field expectation" && value == range)
            Error(path, "a field expectation takes either \"value\" or \"min\"/\"max\"");
        if ((what == "a setting expectation" || what == "a field expectation") && o.contains("tolerance") && !value)
            Error(path + "/tolerance", "\"tolerance\" goes with \"value\" (\"min\"/\"max\" are bounds already)");
        if (what == "a log expectation" && o.contains("count") && range)
            Error(path, "a log expectation takes \"count\" or \"min\"/\"max\", not both");
        // The number tests are needed because a bound of the wrong type has only been reported,
        // not removed, and get<double> would throw on it. Equal bounds are allowed.
        if (o.contains("min") && o.contains("max") && o["min"].is_number() && o["max"].is_number() &&
            o["min"].get<double>() > o["max"].get<double>())
            Error(path + "/max", "\"max\" is below \"min\"");
        if (what == "a setting step") {
            if (o.contains("value") == o.contains("delete"))
                Error(path, "a setting step takes either \"value\" or \"delete\": true");
            if (o.contains("delete") && o["delete"] != json(true))
                Error(path + "/delete", "\"delete\" is true when given (use \"value\" to write the key)");
        }
        if (what == "a call" && o.contains("arg") && o.contains("args"))
            Error(path, "a call takes \"arg\" or \"args\", not both");
        if (what == "a walk" && o.contains("to") == o.contains("path"))
            Error(path, "a walk takes either \"to\": [x, z] or \"path\": [[x, z], ...]");
    }

    // False means an error was recorded, but true does not mean that nothing below is wrong: steps
    // and expectations return true once their container is right, with the errors inside them only
    // in errors_. Judge a document by errors_, not by this result.
    bool CheckValue(const json& j, V kind, const std::string& at) {
        // Returns false so that a case can end in "test || bad(...)" or "return bad(...)". Simple
        // values are quoted as written; lists and objects are only described, to keep the message
        // short.
        auto bad = [&](const std::string& why) {
            Error(at, why + ", found " + (j.is_primitive() ? j.dump() : engine::codec::Describe(j)));
            return false;
        };
        switch (kind) {
            case V::Any:
                return true;
            case V::Text:
                return j.is_string() || bad("expected a text");
            case V::Path:
                return (j.is_string() && !j.get<std::string>().empty()) || bad("expected a PATH text \"Root/Child\"");
            case V::Bool:
                return j.is_boolean() || bad("expected true or false");
            case V::Count:
                // The sign is read only from numbers not stored as unsigned, since a very large
                // unsigned one could turn negative as int64. The upper bound is compared as a
                // double for the same reason. A fraction, and even 3.0, is refused, as it is not
                // stored as an integer.
                if (!j.is_number_integer() || (!j.is_number_unsigned() && j.get<std::int64_t>() < 0) ||
                    j.get<double>() > double(kMaxStepFrames))
                    return bad("expected a count of frames from 0 to " + std::to_string(kMaxStepFrames));
                return true;
            case V::Seconds:
                // Negative seconds need their own test, because FramesFor turns them into 0
                // frames, which would pass the limit.
                if (!IsFloat(j) || j.get<double>() < 0 || FramesFor(j.get<double>(), frameTime_) > kMaxStepFrames)
                    return bad("expected seconds from 0 to " +
                               engine::FormatNumber(double(kMaxStepFrames) * frameTime_) + " (" +
                               std::to_string(kMaxStepFrames) + " frames)");
                return true;
            case V::Number:
                return IsFloat(j) || bad("expected a number");
            case V::FrameTime:
                // Written as a negated range so that NaN, which fails every comparison, is refused
                // too. The message holds the bounds as text and has to be kept in step with the
                // two constants.
                if (!j.is_number() || !(j.get<double>() >= kMinFrameTime && j.get<double>() <= kMaxFrameTime))
                    return bad("expected seconds per frame from 0.0001 to 1");
                return true;
            case V::Seed:
                // Parsed whole numbers from 0 up are stored as unsigned, so this one test refuses
                // -1, 1.5 and 1.0 alike; the bound is the largest 32-bit value.
                if (!j.is_number_unsigned() || j.get<std::uint64_t>() > 0xFFFFFFFFull)
                    return bad("expected a seed from 0 to 4294967295");
                return true;
            case V::Type:
                if (!j.is_string()) return bad("expected a component type name");
                if (!types_.find(j.get<std::string>())) {
                    Error(at, "unknown component type \"" + j.get<std::string>() + "\"");
                    return false;
                }
                return true;
            case V::Op:
                return j.is_string() || bad("expected an operation name");
            case V::Field:
                return j.is_string() || bad("expected a field name");
            case V::Setting:
                if (!engine::SettingsStore::ValueFromJson(j))
                    return bad("expected {\"int\": n}, {\"float\": x} or {\"text\": s} with a value that fits");
                return true;
            case V::Settings: {
                if (!j.is_object()) return bad("expected an object of settings keys");
                // In these loops the check stands before "&& ok", so it runs for each entry; the
                // other way round, the first bad entry would hide the errors of those after it.
                bool ok = true;
                for (auto it = j.begin(); it != j.end(); ++it)
                    ok = CheckValue(*it, V::Setting, at + "/" + it.key()) && ok;
                return ok;
            }
            case V::Input:
                if (std::string e = engine::CheckScriptedInput(j); !e.empty()) {
                    Error(at, e);
                    return false;
                }
                return true;
            case V::Vec3: {
                if (!j.is_array() || j.size() != 3) return bad("expected [x, y, z]");
                for (const auto& x : j)
                    if (!IsFloat(x)) return bad("expected [x, y, z] of numbers");
                return true;
            }
            case V::Point:
                if (!j.is_array() || j.size() != 2 || !IsFloat(j[0]) || !IsFloat(j[1]))
                    return bad("expected a point [x, z] of numbers");
                return true;
            case V::Points: {
                if (!j.is_array() || j.empty()) return bad("expected a list of points [[x, z], ...]");
                bool ok = true;
                for (size_t i = 0; i < j.size(); ++i) ok = CheckValue(j[i], V::Point, at + "/" + std::to_string(i)) && ok;
                return ok;
            }
            case V::LookAt:
                // Chosen by the JSON type, so a wrong point gets the message for points and an
                // empty text the one for PATHs; the joint message is left for everything else.
                if (j.is_string()) return CheckValue(j, V::Path, at);
                if (j.is_array()) return CheckValue(j, V::Vec3, at);
                return bad("expected a PATH text or a point [x, y, z]");
            case V::Radius:
                if (!IsFloat(j) || !(j.get<double>() > 0) || j.get<double>() > 1000)
                    return bad("expected metres above 0 (at most 1000)");
                return true;
            case V::Degrees:
                if (!IsFloat(j) || !(j.get<double>() > 0) || j.get<double>() > 90)
                    return bad("expected degrees above 0, at most 90");
                return true;
            case V::Tolerance:
                if (!IsFloat(j) || j.get<double>() < 0) return bad("expected a tolerance, a number 0 or more");
                return true;
            case V::Lines:
                // The same integer test as for Count. The 1e9 bound keeps the number within a
                // 32-bit int.
                if (!j.is_number_integer() || (!j.is_number_unsigned() && j.get<std::int64_t>() < 0) ||
                    j.get<double>() > 1e9)
                    return bad("expected a count of log lines, 0 or more");
                return true;
            case V::Levels: {
                // Trace names are levels as well, so "sound" is accepted beside "warning", and the
                // message lists both groups.
                auto level = [&](const json& x, const std::string& where) {
                    if (x.is_string() && IsLevelName(x.get<std::string>())) return true;
                    std::string names = "log, warning, error";
                    for (const auto& n : TraceNames()) names += ", " + n;
                    Error(where, "unknown log level " + x.dump() + " (one of " + names + ")");
                    return false;
                };
                if (j.is_string()) return level(j, at);
                if (!j.is_array() || j.empty()) return bad("expected a log level name or a list of them");
                bool ok = true;
                for (size_t i = 0; i < j.size(); ++i) ok = level(j[i], at + "/" + std::to_string(i)) && ok;
                return ok;
            }
            case V::Vec3Skip: {
                if (!j.is_array() || j.size() != 3) return bad("expected [x, y, z] (null skips an axis)");
                // [null, 1.5, null] is fine and leaves one axis to compare; three nulls would
                // leave nothing to compare, so they are refused.
                bool any = false;
                for (const auto& x : j) {
                    if (!x.is_null() && !IsFloat(x)) return bad("expected [x, y, z] of numbers or null");
                    any = any || !x.is_null();
                }
                return any || bad("expected at least one axis that is not null");
            }
            // An empty list passes. Whether the arguments suit the operation is tested in
            // CheckNames.
            case V::Args:
                return j.is_array() || bad("expected a list of arguments [a, b, ...]");
            case V::Traces: {
                if (!j.is_array()) return bad("expected a list of trace names");
                bool ok = true;
                for (size_t i = 0; i < j.size(); ++i)
                    if (!j[i].is_string() || !IsTraceName(j[i].get<std::string>())) {
                        std::string names;
                        for (const auto& n : TraceNames()) names += (names.empty() ? "" : ", ") + n;
                        Error(at + "/" + std::to_string(i), "unknown trace " + j[i].dump() + " (one of " + names + ")");
                        ok = false;
                    }
                return ok;
            }
            case V::Paths: {
                // An empty list is accepted here, unlike for points and expectations.
                if (!j.is_array()) return bad("expected a list of PATHs");
                bool ok = true;
                for (size_t i = 0; i < j.size(); ++i)
                    ok = CheckValue(j[i], V::Path, at + "/" + std::to_string(i)) && ok;
                return ok;
            }
            case V::Object:
                return true;
            case V::Steps: {
                if (!j.is_array()) return bad("expected an array of steps");
                for (size_t i = 0; i < j.size(); ++i) CheckKind(j[i], kSteps, "step", at + "/" + std::to_string(i));
                return true;
            }
            case V::Expectations: {
                // A single expectation may stand without a list; its errors then carry the path of
                // the key itself, with no index.
                if (j.is_array()) {
                    if (j.empty()) return bad("expected an expectation or a list of them");
                    for (size_t i = 0; i < j.size(); ++i)
                        CheckKind(j[i], kExpectations, "expectation", at + "/" + std::to_string(i));
                } else {
                    CheckKind(j, kExpectations, "expectation", at);
                }
                return true;
            }
        }
        return true;
    }

    // References, not copies: a Checker must not outlive the arguments it was made from.
    // CheckScenario uses it as a temporary within one expression.
    const std::string& file_;
    const engine::TypeRegistry& types_;
    // Seconds per frame, used for each limit on seconds; stays at this default unless the document
    // gives a valid "frameTime".
    double frameTime_ = 1.0 / 60.0;
    std::vector<std::string> errors_;
};

}  // namespace

// The one list behind IsTraceName, IsLevelName and the names printed in errors, so a name added
// here is accepted as a trace and as a log level. Being local to the function, it is built on
// first use, whatever the order in which other statics are set up.
const std::vector<std::string>& TraceNames() {
    static const std::vector<std::string> names = {"scene", "time", "url", "sound", "nav"};
    return names;
}

bool IsLevelName(const std::string& name) {
    return name == "log" || name == "warning" || name == "error" || IsTraceName(name);
}

bool IsTraceName(const std::string& name) {
    for (const auto& n : TraceNames())
        if (n == name) return true;
    return false;
}

// Rounds up, so a wait is not cut short: at 1/60 s per frame, 0.51 s is 30.6 frames and gives 31.
// Taking off 1e-9 first keeps rounding noise from adding a frame: 30.0000000001 gives 30, not 31.
long long FramesFor(double seconds, double frameTime) {
    const double frames = std::ceil(seconds / frameTime - 1e-9);
    // Cuts off huge, infinite and NaN quotients before the cast, which is undefined for values
    // long long cannot hold. The result is four times the limit, so the check on seconds still
    // sees it as too long.
    if (!(frames < double(kMaxStepFrames) * 4)) return kMaxStepFrames * 4;  // also catches NaN
    return frames < 0 ? 0 : (long long)frames;
}

// Written by hand, not made from the tables: a new key, kind or limit has to be added here too.
// The raw string ends at the first closing parenthesis followed directly by a double quote, so the
// text must not contain that pair.
const char* ScenarioHelp() {
    return R"(scenario file (JSON, // comments allowed):
  {"scenes": "folder", "start": "Scene", "settings": {"Key": {"int": 1}}, "frameTime": 0.0166667,
   "seed": 1, "traces": ["scene", "sound"], "steps": [ ... ]}
steps, run in order, each starting at a frame:
  {"frames": n}  {"seconds": s}
  {"until": E, "timeout": s}   frames until the expectation E (or a list of them) holds
  {"call": {"target": PATH, "component": TYPE, "op": NAME, "arg": VALUE}}
  {"call": {"target": PATH, "component": TYPE, "op": NAME, "args": [VALUE, ...]}}
  {"set": {"target": PATH, "component": TYPE, "field": NAME, "value": VALUE}}
  {"setting": KEY, "value": {"int": n}}  {"setting": KEY, "delete": true}
  {"place": {"target": PATH, "position": [x, y, z], "rotation": [x, y, z]}}
  {"input": {"axes": {...}, "keys": [...], "pointer": {...}, "touches": [...]}, "frames": n}
  {"walk": {"to": [x, z]}, "timeout": s}  {"walk": {"path": [[x, z], ...]}, "timeout": s}
      walks the "Player" there through its axes; inside "walk": "radius" (default 0.25 m),
      "sprint": true; fails at the timeout (default 30 s) or after 3 s without progress
  {"look": {"at": PATH or [x, y, z]}, "timeout": s}
      turns the main camera to the object (its collider centre) or point; inside "look":
      "tolerance" (default 1.5 degrees); fails at the timeout (default 5 s)
  {"click": PATH}  {"dump": [PATH, ...]}  {"expect": E}  {"expect": [E, ...]}
expectations E (log lines since the previous expect):
  {"log": "text"}  {"log": "text", "count": n}  {"log": "text", "min": n, "max": n}
  {"noLog": "text"}   both take "level": "warning" or ["warning", "error"]
  {"target": PATH, "activeSelf": bool}  {"target": PATH, "exists": bool}
  {"target": PATH, "position": [x, y, z], "tolerance": m}   also "localPosition"
  {"target": PATH, "rotation": [x, y, z], "tolerance": deg}   also "localRotation"
      (null skips an axis; defaults 0.01 m and 0.5 degrees)
  {"target": PATH, "component": TYPE, "field": NAME, "value": VALUE, "tolerance": x}
  {"target": PATH, "component": TYPE, "field": NAME, "min": x, "max": x}
  {"setting": KEY, "value": {"float": x}, "tolerance": x}  {"setting": KEY, "min": x, "max": x}
  {"setting": KEY, "absent": true}  {"timeScale": x}
PATH is "Root/Child" or "Scene:Root/Child"; every step may hold a "comment". A failed check
stops the run unless --keep-going; the last line is "N passed, M failed".
)";
}

// Returns the errors in the order found, each starting with `file`, which is used only for that.
// The names in the scenario are looked up in `types`, so component types have to be registered
// before the call or they are reported as unknown.
std::vector<std::string> CheckScenario(const json& doc, const std::string& file, const engine::TypeRegistry& types) {
    return Checker(file, types).Run(doc);
}

}  // namespace darkhouse
