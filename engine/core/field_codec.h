/*
 * Picks static read, write and copy functions for a field's C++ type at compile time, by
 * specialising FieldCodec. Vectors recurse into the codec of their element type, while records,
 * enums, number arrays and wired calls go out to the functions in namespace codec. A JSON
 * reference is not looked up while it is read: a callback given to the ReadContext fills the field
 * later, so the field must stay at its address until then. Copies pass a RefRemap down so that
 * references can point at new targets. ArgTraits is a separate path, turning a Value into an
 * operation's parameter type.
 */
#pragma once
// Included through engine/core/type_registry.h (include that one).
// How each kind of field reads from scene JSON, writes back for dumps, and copies for
// Instantiate. Modules specialise FieldCodec for their own value types next to the type.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

template <class... A> struct FirstOf { using type = void; };
template <class A> struct FirstOf<A> { using type = A; };

template <class T>
T* info_cast_to(Object& o) {
    // The casts are unchecked, so the caller must already know that o is a T. Types other than
    // GameObject and Object go down through Component.
    if constexpr (std::is_same_v<T, GameObject>) return static_cast<GameObject*>(&o);
    else if constexpr (std::is_same_v<T, Object>) return &o;
    else return static_cast<T*>(static_cast<Component*>(&o));
}

namespace codec {
bool ReadNumbers(const json& j, float* out, size_t n, ReadContext& ctx, const char* what);
json WriteNumbers(const float* v, size_t n);
std::string Describe(const json& j);
void ReadEnum(const json& j, int& out, std::type_index type, ReadContext& ctx);
json WriteEnum(int v, std::type_index type, const TypeRegistry& types);
void ReadRecord(const json& j, void* rec, std::type_index type, ReadContext& ctx);
json WriteRecord(const void* rec, std::type_index type, const TypeRegistry& types);
void CopyRecord(const void* src, void* dst, std::type_index type, const RefRemap& m);
void ReadCalls(const json& j, std::vector<WiredCall>& calls, bool hasParam, ArgKind paramKind, ReadContext& ctx);
// One argument of kind `kind` (`type`: the enum or component type) for `who` ("Door.Open"),
// recording an error when it does not fit. An object reference is resolved later, through
// `setLater` (out holds null until then).
bool ReadOpArg(const json& a, ArgKind kind, std::type_index type, const std::string& who, Value& out, ReadContext& ctx,
               std::function<void(Value)> setLater);
// The JSON list of arguments of a call to `op`: into `arg` for an operation of none or one
// parameter, into `values` (one each) for several. `setLater(i, v)` receives resolved references.
bool ReadOpArgs(const json& args, const OpInfo& op, const TypeInfo& type, Value& arg, std::vector<Value>& values,
                ReadContext& ctx, std::function<void(size_t, Value)> setLater);
json WriteCalls(const std::vector<WiredCall>& calls, const TypeRegistry& types);
void CopyCalls(const std::vector<WiredCall>& src, std::vector<WiredCall>& dst, const RefRemap& m);
}  // namespace codec

// Class types without a specialisation are plain records registered with TypeRegistry::record;
// enums are registered with TypeRegistry::enumeration and read by member name or number.
template <class T, class = void>
struct FieldCodec {
    // Stops types such as raw pointers, which have no codec and cannot be records.
    static_assert(std::is_class_v<T>, "no codec for this field type");
    static void read(const json& j, T& v, ReadContext& ctx) { codec::ReadRecord(j, &v, typeid(T), ctx); }
    static json write(const T& v, const TypeRegistry& types) { return codec::WriteRecord(&v, typeid(T), types); }
    static void copy(const T& s, T& d, const RefRemap& m) { codec::CopyRecord(&s, &d, typeid(T), m); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(const json& j, T& v, ReadContext& ctx) {
        // Goes through an int because ReadEnum is not a template. Enumerators have to fit in an
        // int to survive the trip in both directions.
        int i = static_cast<int>(v);
        codec::ReadEnum(j, i, typeid(T), ctx);
        v = static_cast<T>(i);
    }
    static json write(const T& v, const TypeRegistry& types) {
        return codec::WriteEnum(static_cast<int>(v), typeid(T), types);
    }
    static void copy(const T& s, T& d, const RefRemap&) { d = s; }
};

// Write and copy for types that the JSON library converts itself and that hold no references,
// which is why both ignore their last argument. The codecs derived from it add their own read.
template <class T>
struct PlainCodec {
    static json write(const T& v, const TypeRegistry&) { return json(v); }
    static void copy(const T& s, T& d, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static void read(const json& j, bool& v, ReadContext& ctx);
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
    static void read(const json& j, int& v, ReadContext& ctx);
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
    static void read(const json& j, float& v, ReadContext& ctx);
};
template <>
struct FieldCodec<double> : PlainCodec<double> {
    static void read(const json& j, double& v, ReadContext& ctx);
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static void read(const json& j, std::string& v, ReadContext& ctx);
};

template <int N, class V>
struct VecCodec {
    static void read(const json& j, V& v, ReadContext& ctx) {
        float f[N];
        // Reads into f first, so a false return leaves the components of v as they were instead of
        // half replaced.
        if (codec::ReadNumbers(j, f, N, ctx, N == 2 ? "an array of 2 numbers" : N == 3 ? "an array of 3 numbers" : "an array of 4 numbers"))
            for (int i = 0; i < N; ++i) v[i] = f[i];
    }
    static json write(const V& v, const TypeRegistry&) {
        float f[N];
        for (int i = 0; i < N; ++i) f[i] = v[i];
        return codec::WriteNumbers(f, N);
    }
    static void copy(const V& s, V& d, const RefRemap&) { d = s; }
};
template <> struct FieldCodec<Vec2> : VecCodec<2, Vec2> {};
template <> struct FieldCodec<Vec3> : VecCodec<3, Vec3> {};
template <> struct FieldCodec<Vec4> : VecCodec<4, Vec4> {};

// Rotations are written as Euler angles [x, y, z] in degrees.
template <>
struct FieldCodec<Quat> {
    static void read(const json& j, Quat& v, ReadContext& ctx);
    static json write(const Quat& v, const TypeRegistry&);
    static void copy(const Quat& s, Quat& d, const RefRemap&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a], each 0 to 1.
template <>
struct FieldCodec<Color> {
    static void read(const json& j, Color& v, ReadContext& ctx);
    static json write(const Color& v, const TypeRegistry&);
    static void copy(const Color& s, Color& d, const RefRemap&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const json& j, std::vector<T>& v, ReadContext& ctx) {
        // Returns before the clear, so a value of the wrong shape leaves the old list in place.
        if (!j.is_array()) { ctx.Error("expected an array, found " + codec::Describe(j)); return; }
        // Clearing first makes resize build fresh elements, so nothing from the old list shows
        // through where an element's read leaves a part unset.
        v.clear();
        // Sized once, before the loop: the codec of a Ref keeps the address of its element for
        // later, and growing the list while reading would move the elements away from it.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            // std::vector<bool> packs its elements into bits, so v[i] cannot bind to a bool& and a
            // local stands in.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldCodec<bool>::read(j[i], b, ctx);
                v[i] = b;
            } else {
                FieldCodec<T>::read(j[i], v[i], ctx);
            }
        }
    }
    static json write(const std::vector<T>& v, const TypeRegistry& types) {
        // Starts as an array so that an empty vector is written as [] and not null.
        json a = json::array();
        for (size_t i = 0; i < v.size(); ++i) a.push_back(FieldCodec<T>::write(v[i], types));
        return a;
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const RefRemap& m) {
        // Empties d before reading s, so the two must be different vectors.
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) d[i] = s[i];
            else FieldCodec<T>::copy(s[i], d[i], m);
        }
    }
};

// References: {"ref": "id or path"} with an optional "component": "Type"; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const json& j, Ref<T>& v, ReadContext& ctx) {
        if (j.is_null()) { v = nullptr; return; }
        // The order matters: j is const, and indexing a const object with a missing key is not
        // allowed, so contains is asked before j["ref"].
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Error("expected a reference {\"ref\": \"id or path\"} or null, found " + codec::Describe(j));
            return;
        }
        if (j.contains("component") && !j["component"].is_string()) {
            ctx.Error("\"component\" must be a type name, found " + codec::Describe(j["component"]));
            return;
        }
        std::string comp = j.value("component", std::string());
        // Captures the field by address and the component name by value, since comp may be gone
        // when the callback runs. Until then v keeps its old value.
        ctx.DeferRef(j["ref"].get<std::string>(), [&v, comp](GameObject& go, ReadContext& c) {
            Object* o = ReferenceTarget(go, comp, c, Lookup(go), typeid(T));
            // With no target the field becomes null and no error is added here; a target of
            // another type adds one and also gives null.
            T* t = o ? Cast(o) : nullptr;
            if (o && !t) c.Error("component \"" + comp + "\" is not of the field's type");
            v = t;
        });
    }
    static json write(const Ref<T>& v, const TypeRegistry&) { return WriteReference(v.get()); }
    static void copy(const Ref<T>& s, Ref<T>& d, const RefRemap& m) {
        // Map takes a non-const object, hence the const_cast. A null reference stays null without
        // asking Map, and a mapped object that is not a T becomes null.
        Object* o = s.get() ? m.Map(const_cast<std::remove_const_t<T>*>(s.get())) : nullptr;
        d = o ? Cast(o) : nullptr;
    }

private:
    static Object* Lookup(GameObject& g) {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) return &g;
        else if constexpr (std::is_same_v<T, Transform>) return &g.transform();
        else return g.GetComponent<T>();
    }
    static T* Cast(Object* o) {
        if constexpr (std::is_same_v<T, Object>) return o;
        else return dynamic_cast<T*>(o);
    }
};

template <class... A>
struct FieldCodec<BasicEventList<A...>> {
    static void read(const json& j, BasicEventList<A...>& v, ReadContext& ctx) {
        ArgKind k = ArgKind::None;
        if constexpr (sizeof...(A) == 1) {
            using P = std::decay_t<typename FirstOf<A...>::type>;
            // decay_t has removed const and references, so const float& counts as float. Whatever
            // is not bool, int or float is treated as text.
            k = std::is_same_v<P, bool> ? ArgKind::Bool : std::is_same_v<P, int> ? ArgKind::Int
              : std::is_same_v<P, float> ? ArgKind::Float : ArgKind::Text;
        }
        codec::ReadCalls(j, v.calls, sizeof...(A) == 1, k, ctx);
    }
    static json write(const BasicEventList<A...>& v, const TypeRegistry& types) {
        return codec::WriteCalls(v.calls, types);
    }
    // Listeners added from code are not copied; wired calls are, with their targets remapped.
    static void copy(const BasicEventList<A...>& s, BasicEventList<A...>& d, const RefRemap& m) {
        codec::CopyCalls(s.calls, d.calls, m);
    }
};

// How operation arguments convert from a Value.
template <class A, class = void>
struct ArgTraits;

// A value held as this very type.
template <class T, ArgKind K>
struct ExactArg {
    static constexpr ArgKind kind = K;
    static std::type_index type() { return typeid(T); }
    // Empty when the Value holds another alternative. Nothing is converted: an operation taking an
    // int gets nullopt for a float 2.0.
    static std::optional<T> From(const Value& v) {
        if (auto p = std::get_if<T>(&v)) return *p;
        return std::nullopt;
    }
};
template <> struct ArgTraits<bool> : ExactArg<bool, ArgKind::Bool> {};
template <> struct ArgTraits<int> : ExactArg<int, ArgKind::Int> {};
template <> struct ArgTraits<std::string> : ExactArg<std::string, ArgKind::Text> {};
template <> struct ArgTraits<Color> : ExactArg<Color, ArgKind::Color> {};
template <> struct ArgTraits<std::vector<int>> : ExactArg<std::vector<int>, ArgKind::IntList> {};
template <> struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static std::type_index type() { return typeid(float); }
    static std::optional<float> From(const Value& v) {
        if (auto p = std::get_if<float>(&v)) return *p;
        // A Value holding the int 3 is accepted too and becomes 3.0f; the reverse, float to int,
        // is refused by ExactArg.
        if (auto p = std::get_if<int>(&v)) return float(*p);
        return std::nullopt;
    }
};
template <class E> struct ArgTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ArgKind kind = ArgKind::Enum;
    static std::type_index type() { return typeid(E); }
    static std::optional<E> From(const Value& v) {
        // An enum travels in a Value as its int, so type() is what tells which enum is meant.
        if (auto p = std::get_if<int>(&v)) return static_cast<E>(*p);
        return std::nullopt;
    }
};
// Object arguments: a game object, its transform, or a component (found on the object).
Object* ObjectArgOf(const Value& v, bool& ok);
template <class T> struct ArgTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static std::type_index type() { return typeid(T); }
    // There are two different empty results: nullopt says ObjectArgOf did not accept the Value,
    // while a filled optional holding null says there is no object, or none of type T.
    static std::optional<T*> From(const Value& v) {
        bool ok = false;
        Object* o = ObjectArgOf(v, ok);
        if (!ok) return std::nullopt;
        if (!o) return static_cast<T*>(nullptr);
        if constexpr (std::is_same_v<T, Object>) return o;
        else {
            // A direct match wins, so passing a particular component gives that one and not
            // whichever GetComponent would pick on its game object.
            if (auto t = dynamic_cast<T*>(o)) return t;
            GameObject* go = dynamic_cast<GameObject*>(o);
            // A component of another type leads to its game object, where the wanted transform or
            // component is then looked up.
            if (!go) if (auto c = dynamic_cast<Component*>(o)) go = &c->gameObject();
            if (!go) return static_cast<T*>(nullptr);
            if constexpr (std::is_same_v<T, GameObject>) return go;
            else if constexpr (std::is_same_v<T, Transform>) return &go->transform();
            else return go->GetComponent<T>();
        }
    }
};
template <class T> struct ArgTraits<Ref<T>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static std::type_index type() { return typeid(T); }
    static std::optional<Ref<T>> From(const Value& v) {
        // Shares the pointer lookup above, so a null object becomes a Ref made from null and only
        // a mismatch becomes nullopt.
        auto p = ArgTraits<T*>::From(v);
        if (!p) return std::nullopt;
        return Ref<T>(*p);
    }
};

}  // namespace engine
