/*
 * Moves field values, records and the wired calls of event lists between JSON and memory, and
 * copies them with their references remapped. Readers report bad data to the ReadContext and carry
 * on where they can, so one pass collects many errors; a plain field that fails keeps the value it
 * had. Object references are handed to DeferRef with a callback that stores the object later, so
 * the storage a callback writes to must not move in between. Records, enumerations and operations
 * are looked up in the type registry, which has to be filled before any of this runs.
 */
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/type_registry.h"

namespace engine {

namespace {
// Scene numbers are 64-bit in JSON; an int field takes only what fits, never a wrapped value.
enum class IntRead { Ok, NotInteger, OutOfRange };
// Writes `out` only on Ok. The unsigned test comes first because is_number_integer is true for
// unsigned values too: 18446744073709551615 read as a signed 64-bit number would turn into -1 and
// pass the range check.
IntRead ToInt(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > std::uint64_t(INT_MAX)) return IntRead::OutOfRange;
        out = int(u);
        return IntRead::Ok;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return IntRead::OutOfRange;
        out = int(i);
        return IntRead::Ok;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A whole number written as a float is taken, so 3.0 gives 3 and 3.5 is NotInteger. NaN
        // differs from itself and ends here too, while an infinity passes and fails the range test
        // below.
        if (std::floor(d) != d) return IntRead::NotInteger;
        if (d < double(INT_MIN) || d > double(INT_MAX)) return IntRead::OutOfRange;
        out = int(d);
        return IntRead::Ok;
    }
    return IntRead::NotInteger;
}
const char* kIntRange = "an integer from -2147483648 to 2147483647";

// A float field takes only finite numbers it can hold: 1e39 would read as infinity.
bool ToFloat(const json& j, float& out) {
    // The range is checked on the double, since converting a value beyond the float range is
    // undefined. `j` must already be known to be a number: get<double> throws on other kinds.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    out = float(d);
    return true;
}
std::string FloatRangeError(const json& j) {
    return "expected a number from -3.4e38 to 3.4e38, found " + j.dump() + ", out of range";
}
}  // namespace

namespace codec {

// Names the kind of a value for the "found ..." part of messages. The default covers signed and
// unsigned integers.
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number";
        default: return "an integer";
    }
}

// Needs exactly `n` elements. It writes as it goes, so [1, 2, "x"] leaves 1 and 2 in `out` and
// returns false; the Quat and Color codecs therefore read into a local array and use it only on
// success.
bool ReadNumbers(const json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n) {
        ctx.Error(std::string("expected ") + what + ", found " + Describe(j));
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error(std::string("expected ") + what + ", element " + std::to_string(i) + " is " + Describe(j[i]));
            return false;
        }
        if (!ToFloat(j[i], out[i])) {
            // The range message does not say which element it means, unlike the one above, so the
            // index goes in through the scope.
            ReadContext::Scope s(ctx, i);
            ctx.Error(FloatRangeError(j[i]));
            return false;
        }
    }
    return true;
}

json WriteNumbers(const float* v, size_t n) {
    json a = json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

// Takes a member's number or its name. For an unregistered enumeration any int is accepted
// unchecked, but a name cannot be resolved and is an error. `out` changes only on success, and
// ReadOpArg recognises failure by the errors added here.
void ReadEnum(const json& j, int& out, std::type_index type, ReadContext& ctx) {
    const EnumInfo* e = ctx.types.findEnum(type);
    if (j.is_number_integer()) {
        int v = 0;
        // Only the range can fail here, because `j` is already an integer; 2.0 is a float and
        // falls through to the last error.
        if (ToInt(j, v) == IntRead::OutOfRange) {
            ctx.Error(std::string("expected ") + kIntRange + ", found one out of range");
            return;
        }
        if (e && !e->NameOf(v)) {
            ctx.Error(j.dump() + " is no " + e->name + " member (" + e->ValueList() + ")");
            return;
        }
        out = v;
        return;
    }
    if (j.is_string() && e) {
        if (auto v = e->ValueOf(j.get<std::string>())) { out = *v; return; }
        ctx.Error("unknown " + e->name + " member \"" + j.get<std::string>() + "\"");
        return;
    }
    ctx.Error("expected " + (e ? "a " + e->name + " member name or number" : std::string("a number")) + ", found " + Describe(j));
}

// Prefers the member name and falls back to the number when the type is not registered or the
// value has no name.
json WriteEnum(int v, std::type_index type, const TypeRegistry& types) {
    if (const EnumInfo* e = types.findEnum(type))
        if (const std::string* n = e->NameOf(v)) return *n;
    return v;
}

// Walks the keys of the JSON, not the fields of the record, so a field left out keeps its present
// value. An unknown key is reported and the remaining ones are still read.
void ReadRecord(const json& j, void* rec, std::type_index type, ReadContext& ctx) {
    const RecordInfo* r = ctx.types.findRecord(type);
    if (!r) { ctx.Error(std::string("record type ") + type.name() + " is not registered"); return; }
    if (!j.is_object()) { ctx.Error("expected a " + r->name + " object, found " + Describe(j)); return; }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        const FieldInfo* f = r->FindField(it.key());
        if (!f) { ctx.Error("unknown field \"" + it.key() + "\" of " + r->name); continue; }
        f->read(rec, *it, ctx);
    }
}

// Gives null for an unregistered type; otherwise writes every field of the record, whatever its
// value.
json WriteRecord(const void* rec, std::type_index type, const TypeRegistry& types) {
    const RecordInfo* r = types.findRecord(type);
    if (!r) return nullptr;
    json o = json::object();
    for (const auto& f : r->fields) o[f.name] = f.write(rec, types);
    return o;
}

// Copies field by field, so each field's own copy function gets the remap for the references it
// may hold. Without a registry or a registered type, `dst` is left untouched.
void CopyRecord(const void* src, void* dst, std::type_index type, const RefRemap& m) {
    const RecordInfo* r = m.types ? m.types->findRecord(type) : nullptr;
    if (!r) return;
    for (const auto& f : r->fields) f.copy(src, dst, m);
}

// Reads one argument strictly by the kind the operation declares, and returns false once an error
// is recorded. `who` opens or completes the messages. For an object reference, true only means the
// form is right: the object arrives later through `setLater`, which must write to the same place
// as `out`.
bool ReadOpArg(const json& a, ArgKind kind, std::type_index type, const std::string& who, Value& out, ReadContext& ctx,
               std::function<void(Value)> setLater) {
    switch (kind) {
        case ArgKind::None:
            // An argument left out arrives as null, so null is the one value accepted here.
            if (!a.is_null()) { ctx.Error(who + " takes no argument"); return false; }
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (!a.is_boolean()) { ctx.Error(who + " takes a boolean, found " + Describe(a)); return false; }
            out = a.get<bool>();
            return true;
        case ArgKind::Int:
            // Stricter than an int field: 2.0 is refused because it is stored as a float. After
            // this test ToInt can fail only on the range.
            if (!a.is_number_integer()) { ctx.Error(who + " takes an integer, found " + Describe(a)); return false; }
            {
                int i = 0;
                if (ToInt(a, i) != IntRead::Ok) {
                    ctx.Error(who + " takes " + kIntRange + ", found one out of range");
                    return false;
                }
                out = i;
            }
            return true;
        case ArgKind::Float:
            if (!a.is_number()) { ctx.Error(who + " takes a number, found " + Describe(a)); return false; }
            {
                float f = 0;
                if (!ToFloat(a, f)) { ctx.Error(who + " takes a number: " + FloatRangeError(a)); return false; }
                out = f;
            }
            return true;
        case ArgKind::Text:
            if (!a.is_string()) { ctx.Error(who + " takes a text, found " + Describe(a)); return false; }
            out = a.get<std::string>();
            return true;
        case ArgKind::Enum: {
            int v = 0;
            // ReadEnum returns nothing, so a grown error count is the sign that it failed.
            const size_t before = ctx.errors.size();
            ReadEnum(a, v, type, ctx);
            if (ctx.errors.size() != before) return false;
            out = v;
            return true;
        }
        case ArgKind::Color:
        case ArgKind::IntList: {
            const size_t before = ctx.errors.size();
            if (kind == ArgKind::Color) {
                Color c;
                FieldCodec<Color>::read(a, c, ctx);
                out = c;
            } else {
                std::vector<int> v;
                FieldCodec<std::vector<int>>::read(a, v, ctx);
                out = std::move(v);
            }
            if (ctx.errors.size() == before) return true;
            // The codec's message does not know the operation, so the newest error gets a suffix
            // naming it and what it takes. The count has just grown, so errors is not empty.
            ctx.errors.back() = ctx.errors.back() + " (" + who + " takes " + (kind == ArgKind::Color ? "a colour" : "a list of integers") + ")";
            return false;
        }
        // Reached when a call gives a single "arg" to an operation of several parameters.
        case ArgKind::Args:
            ctx.Error(who + " takes several arguments: give them as \"args\": [...]");
            return false;
        case ArgKind::Object: {
            if (a.is_null()) { out = Ref<Object>(); return true; }
            if (!a.is_object() || !a.contains("ref") || !a["ref"].is_string()) {
                ctx.Error(who + " takes an object reference {\"ref\": ...} or null, found " + Describe(a));
                return false;
            }
            if (a.contains("component") && !a["component"].is_string()) {
                ctx.Error("\"component\" must be a type name, found " + Describe(a["component"]));
                return false;
            }
            std::string comp = a.value("component", std::string());
            std::type_index want = type;
            // The callback may outlive this call, so it captures copies. Without "component" the
            // reference is the game object itself. If no matching component is found, `setLater`
            // is not called and the argument stays null.
            ctx.DeferRef(a["ref"].get<std::string>(), [comp, want, setLater](GameObject& go, ReadContext& c) {
                Object* o = &go;
                if (!comp.empty()) o = ReferenceTarget(go, comp, c, nullptr, want);
                if (o) setLater(Ref<Object>(o));
            });
            // Null holds the place until the callback runs. This relies on DeferRef not running it
            // at once, or the line would wipe out the object just stored.
            out = Ref<Object>();
            return true;
        }
    }
    // Each case above returns, so only a kind outside the enumeration gets here.
    return false;
}

// Reads an argument list into `arg` for an operation of at most one parameter, or into `values`
// for one of several. `setLater` gets the position along with the resolved reference, so the
// caller can choose the place to store it.
bool ReadOpArgs(const json& args, const OpInfo& op, const TypeInfo& type, Value& arg, std::vector<Value>& values,
                ReadContext& ctx, std::function<void(size_t, Value)> setLater) {
    const std::string who = type.name + "." + op.name;
    if (op.arg != ArgKind::Args) {
        if (args.size() > 1) { ctx.Error(who + " takes " + op.Signature() + ", given several arguments"); return false; }
        ReadContext::Scope k(ctx, size_t(0));
        // An empty list is read as null, which suits an operation without a parameter and gives an
        // object parameter a null reference; a bool, number or text parameter reports an error.
        return ReadOpArg(args.empty() ? json() : args[0], op.arg, op.argType, who, arg, ctx,
                         [setLater](Value v) { setLater(0, std::move(v)); });
    }
    if (args.size() != op.params.size()) {
        ctx.Error(who + " takes " + op.Signature() + ", given " + std::to_string(args.size()) + " arguments");
        return false;
    }
    // Sized once before reading, so each argument has its own slot even when an earlier one fails.
    values.assign(args.size(), Value());
    bool ok = true;
    for (size_t i = 0; i < args.size(); ++i) {
        ReadContext::Scope k(ctx, i);
        // The read stands left of `&& ok` on purpose: it runs for each argument even after a
        // failure, so all bad ones are reported in one go. Messages count from 1, the scope from
        // 0.
        ok = ReadOpArg(args[i], op.params[i].kind, op.params[i].type, who + " argument " + std::to_string(i + 1), values[i],
                       ctx, [setLater, i](Value v) { setLater(i, std::move(v)); }) && ok;
    }
    return ok;
}

namespace {
// Queues the lookup of the target. `call.component` must be set beforehand, because the callback
// dereferences it, and `call` is captured by reference, so the vector holding it must not be
// resized until the callback has run.
void ReadCallTarget(const json& c, WiredCall& call, ReadContext& ctx) {
    if (!c.contains("target") || !c["target"].is_object() || !c["target"].contains("ref") || !c["target"]["ref"].is_string()) {
        ReadContext::Scope k(ctx, "target");
        ctx.Error("a call needs \"target\": {\"ref\": \"id or path\"}");
        return;
    }
    ReadContext::Scope k(ctx, "target");
    ctx.DeferRef(c["target"]["ref"].get<std::string>(), [&call](GameObject& go, ReadContext& cx) {
        // A missing component is reported, yet the target is still stored; WiredCall::Run finds no
        // receiver and skips the call.
        if (!call.component->isGameObject && !go.GetComponent(*call.component))
            cx.Error("object \"" + go.path() + "\" has no " + call.component->name + " component");
        call.target = &go;
    });
}

// Chooses the form by the type the value holds. Enumerations are held as plain ints, so `kind`
// decides between a member name and a number.
json WriteArg(const Value& value, ArgKind kind, std::type_index type, const TypeRegistry& types) {
    return std::visit([&](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, Ref<Object>>) return WriteReference(v.get());
        else if constexpr (std::is_same_v<V, int>) return kind == ArgKind::Enum ? WriteEnum(v, type, types) : json(v);
        else if constexpr (std::is_same_v<V, Color>) return FieldCodec<Color>::write(v, types);
        else return json(v);
    }, value);
}
}  // namespace

// Replaces `calls` with what the array describes. `hasParam` and `paramKind` tell what value the
// list is invoked with, which decides whether a call without an argument becomes dynamic. A faulty
// entry is reported and the next ones are still read.
void ReadCalls(const json& j, std::vector<WiredCall>& calls, bool hasParam, ArgKind paramKind, ReadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected an array of calls, found " + Describe(j)); return; }
    calls.clear();
    // Sized once, one slot per entry, because the deferred callbacks keep references to the
    // elements and growth would leave them dangling. An entry abandoned midway keeps a null
    // target, so Run skips it.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        const json& c = j[i];
        if (!c.is_object()) { ctx.Error("expected a call {\"target\", \"component\", \"op\", \"arg\"}, found " + Describe(c)); continue; }
        // An unknown key is reported, but the entry is still read, so its other errors show as
        // well.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg" &&
                it.key() != "args") {
                ReadContext::Scope k(ctx, it.key());
                ctx.Error("unknown key \"" + it.key() + "\" in a call");
            }
        if (!c.contains("component") || !c["component"].is_string()) { ctx.Error("a call needs \"component\": a type name"); continue; }
        if (!c.contains("op") || !c["op"].is_string()) { ctx.Error("a call needs \"op\": an operation name"); continue; }
        const std::string typeName = c["component"].get<std::string>();
        const std::string opName = c["op"].get<std::string>();
        const TypeInfo* type = ctx.types.find(typeName);
        if (!type) { ReadContext::Scope k(ctx, "component"); ctx.Error("unknown component type \"" + typeName + "\""); continue; }
        const bool hasArg = c.contains("arg");
        if (c.contains("args")) {
            // Several arguments (or none or one, as a list).
            if (hasArg) { ctx.Error("a call takes \"arg\" or \"args\", not both"); continue; }
            const json& args = c["args"];
            if (!args.is_array()) {
                ReadContext::Scope k(ctx, "args");
                ctx.Error("expected a list of arguments, found " + Describe(args));
                continue;
            }
            std::string why;
            // The arguments take part in choosing the operation, and `why` receives the reason
            // when none fits.
            const OpInfo* op = type->FindOpArgs(opName, args, &why);
            if (!op) {
                // Points the error at "args" when an operation of that name exists, and at "op"
                // when the name itself is unknown.
                ReadContext::Scope k(ctx, type->FindOp(opName) ? "args" : "op");
                ctx.Error(why);
                continue;
            }
            WiredCall& call = calls[i];
            call.component = type;
            call.op = op;
            {
                ReadContext::Scope k(ctx, "args");
                // The result is not needed: the target is read either way, so errors in both are
                // reported. The setter checks the operation again because a one-parameter
                // operation given as a list keeps its value in `arg`, not in `args`.
                ReadOpArgs(args, *op, *type, call.arg, call.args, ctx, [&call](size_t at, Value v) {
                    if (call.op->arg != ArgKind::Args) call.arg = std::move(v);
                    else if (at < call.args.size()) call.args[at] = std::move(v);
                });
            }
            ReadCallTarget(c, call, ctx);
            continue;
        }
        // The lookup goes from specific to general: by the given "arg", then by a sample of the
        // value the list passes, then by name alone.
        const OpInfo* op = type->FindOp(opName, hasArg ? &c["arg"] : nullptr, false);
        if (!op && !hasArg && hasParam) {
            // The probe stands for the invoked value while choosing the operation. A list that
            // passes neither a bool nor a text uses 0.5, a number that does not fit an int.
            const json probe = paramKind == ArgKind::Bool ? json(true) : paramKind == ArgKind::Text ? json("") : json(0.5);
            op = type->FindOp(opName, &probe, false);
        }
        // Matching by name alone lets a misfitting argument be reported as such further down,
        // instead of as an unknown operation.
        if (!op) op = type->FindOp(opName);
        if (!op) { ReadContext::Scope k(ctx, "op"); ctx.Error("unknown operation \"" + opName + "\" on " + typeName); continue; }
        WiredCall& call = calls[i];
        call.component = type;
        call.op = op;
        // On a float list, a call to a float operation without "arg" becomes dynamic, while "arg":
        // 2 fixes the value at 2. If the kinds differ, nothing is converted and the missing
        // argument is an error.
        if (!hasArg && hasParam && op->arg == paramKind && op->arg != ArgKind::None) {
            call.dynamic = true;
        } else {
            ReadContext::Scope k(ctx, "arg");
            const json a = hasArg ? c["arg"] : json();
            // Only an operation without a parameter may go on with no "arg"; it is then read as
            // null.
            if (!hasArg && op->arg != ArgKind::None) {
                ctx.Error(typeName + "." + opName + " needs an argument (" + ArgKindName(op->arg) + ")");
                continue;
            }
            ReadOpArg(a, op->arg, op->argType, typeName + "." + opName, call.arg, ctx,
                      [&call](Value v) { call.arg = std::move(v); });
        }
        ReadCallTarget(c, call, ctx);
    }
}

// Writes calls with the same keys ReadCalls takes. A missing component or operation is written as
// an empty name.
json WriteCalls(const std::vector<WiredCall>& calls, const TypeRegistry& types) {
    json a = json::array();
    for (const auto& c : calls) {
        json o = {{"target", WriteReference(c.target.get())},
                  {"component", c.component ? c.component->name : ""},
                  {"op", c.op ? c.op->name : ""}};
        if (c.op && c.op->arg == ArgKind::Args) {
            json args = json::array();
            // Bounded by both lists, since each value needs the kind and type of its parameter to
            // be written.
            for (size_t i = 0; i < c.args.size() && i < c.op->params.size(); ++i)
                args.push_back(WriteArg(c.args[i], c.op->params[i].kind, c.op->params[i].type, types));
            o["args"] = std::move(args);
        } else if (!c.dynamic && c.op && c.op->arg != ArgKind::None) {
            // A dynamic call gets no "arg", and that absence is what makes ReadCalls mark it
            // dynamic again.
            o["arg"] = WriteArg(c.arg, c.op->arg, c.op->argType, types);
        }
        a.push_back(std::move(o));
    }
    return a;
}

// Copies the calls whole, then passes each object they refer to through the remap: the target, the
// single argument and those in the list. Null references stay null. Type and operation pointers
// are shared with the source.
void CopyCalls(const std::vector<WiredCall>& src, std::vector<WiredCall>& dst, const RefRemap& m) {
    dst = src;
    for (auto& c : dst) {
        // The cast relies on Map giving back a GameObject for a GameObject.
        if (GameObject* g = c.target.get()) c.target = static_cast<GameObject*>(m.Map(g));
        if (auto p = std::get_if<Ref<Object>>(&c.arg))
            if (Object* o = p->get()) c.arg = Ref<Object>(m.Map(o));
        for (Value& a : c.args)
            if (auto p = std::get_if<Ref<Object>>(&a))
                if (Object* o = p->get()) a = Ref<Object>(m.Map(o));
    }
}

}  // namespace codec

// Takes only true and false; 0 and 1 are refused.
void FieldCodec<bool>::read(const json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) { ctx.Error("expected true or false, found " + codec::Describe(j)); return; }
    v = j.get<bool>();
}

void FieldCodec<int>::read(const json& j, int& v, ReadContext& ctx) {
    switch (ToInt(j, v)) {
        case IntRead::Ok: return;
        case IntRead::OutOfRange: ctx.Error(std::string("expected ") + kIntRange + ", found one out of range"); return;
        case IntRead::NotInteger: ctx.Error("expected an integer, found " + codec::Describe(j)); return;
    }
}

void FieldCodec<float>::read(const json& j, float& v, ReadContext& ctx) {
    if (!j.is_number()) { ctx.Error("expected a number, found " + codec::Describe(j)); return; }
    if (!ToFloat(j, v)) ctx.Error(FloatRangeError(j));
}

// Limited to the float range, so 1e39 is refused although a double could hold it. The float serves
// only for that check: the value is read again at full precision, so 0.1 is not rounded to a
// float.
void FieldCodec<double>::read(const json& j, double& v, ReadContext& ctx) {
    if (!j.is_number()) { ctx.Error("expected a number, found " + codec::Describe(j)); return; }
    float f = 0;
    if (!ToFloat(j, f)) { ctx.Error(FloatRangeError(j)); return; }
    v = j.get<double>();
}

void FieldCodec<std::string>::read(const json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) { ctx.Error("expected a text, found " + codec::Describe(j)); return; }
    v = j.get<std::string>();
}

// Three numbers are Euler angles in degrees, four a quaternion as x, y, z, w.
void FieldCodec<Quat>::read(const json& j, Quat& v, ReadContext& ctx) {
    float f[4];
    if (j.is_array() && j.size() == 4) {
        // The Quat constructor takes w first, hence f[3] in front. Normalizing makes [0, 0, 0, 2]
        // the unit rotation with w = 1.
        if (codec::ReadNumbers(j, f, 4, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]"))
            v = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
        return;
    }
    if (codec::ReadNumbers(j, f, 3, ctx, "Euler angles [x, y, z] in degrees")) v = math::Euler(f[0], f[1], f[2]);
}

// Writes Euler angles even if the rotation was read as a quaternion, so the numbers can differ
// from the source.
json FieldCodec<Quat>::write(const Quat& v, const TypeRegistry&) {
    Vec3 e = math::EulerAngles(v);
    float f[3] = {e.x, e.y, e.z};
    return codec::WriteNumbers(f, 3);
}

void FieldCodec<Color>::read(const json& j, Color& v, ReadContext& ctx) {
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red. Components are not clamped to 0..1.
    float f[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3) {
        if (!codec::ReadNumbers(j, f, 3, ctx, "a colour [r, g, b] or [r, g, b, a]")) return;
    } else if (!codec::ReadNumbers(j, f, 4, ctx, "a colour [r, g, b] or [r, g, b, a]")) {
        return;
    }
    v = Color{f[0], f[1], f[2], f[3]};
}

// Writes four numbers, so a colour read from three gains its alpha.
json FieldCodec<Color>::write(const Color& v, const TypeRegistry&) {
    float f[4] = {v.r, v.g, v.b, v.a};
    return codec::WriteNumbers(f, 4);
}

}  // namespace engine
