#pragma once
// The type registry: every component type describes its fields and operations once, in plain
// C++; the scene loader sets fields and event lists call operations only through it.
//
//   void Door::Describe(TypeBuilder<Door>& t) {
//       t.base<interactables>().field("Values", &Door::Values).op("LockedHandle", &Door::LockedHandle);
//   }
//   registry.add<Door>("Door");
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/value.h"

namespace engine {

using json = nlohmann::json;

class GameObject;
class Scene;
class TypeRegistry;
class ReadContext;
struct RefRemap;

struct FieldInfo {
    std::string name;
    bool readOnly = false;  // registered state: dumped and expected, never set from data
    // The owner pointer is the address of the object that declares the field (component or record).
    std::function<void(void* owner, const json&, ReadContext&)> read;
    std::function<json(const void* owner, const TypeRegistry&)> write;
    std::function<void(const void* src, void* dst, const RefRemap&)> copy;
};

struct OpParam {
    ArgKind kind = ArgKind::None;
    std::type_index type = typeid(void);  // the enum or component type, for Enum / Object
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::type_index argType = typeid(void);  // the enum or component type, for Enum / Object
    // False when the value does not convert to the parameter.
    std::function<bool(Object& self, const Value&)> call;
    // ArgKind::Args: the parameters, and the call taking one value for each (false when the
    // count or a value does not fit).
    std::vector<OpParam> params;
    std::function<bool(Object& self, const std::vector<Value>&)> callArgs;

    // The parameter kinds: "()", "(int)", "(int, int list)".
    std::string Signature() const;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index type = typeid(void);
    bool isGameObject = false;
    std::uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::function<bool(const Object&)> isInstance;
    std::function<void*(Object&)> upcast;  // to the address the own fields are relative to
    std::vector<FieldInfo> fields;         // own fields, in order
    std::vector<OpInfo> ops;

    bool IsA(const TypeInfo& other) const;
    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
    // Searches this type, then its bases. With overloads of one name, `arg` (the JSON argument,
    // null when none is given) picks the one whose argument kind fits.
    const OpInfo* FindOp(std::string_view name, const json* arg = nullptr, bool anyKind = true) const;
    // The operation a list of JSON arguments calls: one of that many parameters whose kinds
    // fit, or for none or one argument the plain form. Null when none fits; `why` then says
    // why ("Light.Blink takes (int, float), given 1 argument").
    const OpInfo* FindOpArgs(std::string_view name, const json& args, std::string* why = nullptr) const;
    // Every field, base types' first, with the type that declares it.
    void ForEachField(const std::function<void(const FieldInfo&, const TypeInfo&)>& fn) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int v) const;
    std::optional<int> ValueOf(std::string_view n) const;
    // "members are 0 to 30", or "members are 0, 2, 5".
    std::string ValueList() const;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const;
};

struct SectionInfo {
    std::string name;
    std::function<void(const json&, ReadContext&)> validate;
};

// Copies references: an object or component inside the copied tree maps to its copy.
struct RefRemap {
    const TypeRegistry* types = nullptr;
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

// Resolves the "ref" of a reference: an id or a path, in the scope of the file being read.
class ObjectResolver {
public:
    virtual ~ObjectResolver() = default;
    virtual GameObject* Resolve(const std::string& ref) const = 0;
};

class ReadContext {
public:
    ReadContext(const TypeRegistry& types, std::string file) : types(types), file(std::move(file)) {}
    const TypeRegistry& types;
    std::string file;
    std::vector<std::string> errors;  // "file: /json/path: reason"

    void Error(const std::string& reason);
    void Push(std::string_view key);
    void Push(size_t index);
    void Pop() { path_.pop_back(); }
    std::string path() const;
    bool ok() const { return errors.empty(); }

    struct Scope {
        Scope(ReadContext& c, std::string_view key) : c(c) { c.Push(key); }
        Scope(ReadContext& c, size_t index) : c(c) { c.Push(index); }
        ~Scope() { c.Pop(); }
        ReadContext& c;
    };

    // References are resolved once the whole tree exists (ResolveAll); `apply` receives the
    // object named by `ref`, and is not called when it cannot be found (an error is recorded).
    using Apply = std::function<void(GameObject&, ReadContext&)>;
    void DeferRef(const std::string& ref, Apply apply);
    void SetResolver(std::shared_ptr<const ObjectResolver> r) { resolver_ = std::move(r); }
    const std::shared_ptr<const ObjectResolver>& resolver() const { return resolver_; }
    void ResolveAll();

private:
    struct Deferred {
        std::vector<std::string> path;
        std::string ref;
        std::shared_ptr<const ObjectResolver> resolver;
        Apply apply;
    };
    std::vector<std::string> path_;
    std::vector<Deferred> deferred_;
    std::shared_ptr<const ObjectResolver> resolver_;
};

// Finds the object or component a reference names on a resolved object.
// `byStaticType` is what the field's own type finds on the object (null when nothing fits);
// a named component type overrides it. Records an error and returns null when nothing fits.
Object* ReferenceTarget(GameObject& go, std::string_view componentType, ReadContext& ctx, Object* byStaticType,
                        std::type_index expected);
json WriteReference(const Object* o);

}  // namespace engine

#include "engine/core/field_codec.h"

namespace engine {

template <class Owner, class C, class M>
FieldInfo MakeField(std::string name, M C::*member, bool readOnly) {
    static_assert(std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>);
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = readOnly;
    f.read = [member](void* owner, const json& j, ReadContext& ctx) {
        FieldCodec<M>::read(j, static_cast<Owner*>(owner)->*member, ctx);
    };
    f.write = [member](const void* owner, const TypeRegistry& types) {
        return FieldCodec<M>::write(static_cast<const Owner*>(owner)->*member, types);
    };
    f.copy = [member](const void* src, void* dst, const RefRemap& m) {
        FieldCodec<M>::copy(static_cast<const Owner*>(src)->*member, static_cast<Owner*>(dst)->*member, m);
    };
    return f;
}

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& reg, TypeInfo& info) : reg_(reg), info_(info) {}

    // Fields and operations of B (registered before) belong to this type too.
    template <class B> TypeBuilder& base();
    // A field scene data may set.
    template <class C, class M> TypeBuilder& field(std::string name, M C::*member) {
        CheckNew(name);
        info_.fields.push_back(MakeField<T>(std::move(name), member, false));
        return *this;
    }
    // Read-only state: dumped and expected by the runner, never set from data.
    template <class C, class M> TypeBuilder& state(std::string name, M C::*member) {
        CheckNew(name);
        info_.fields.push_back(MakeField<T>(std::move(name), member, true));
        return *this;
    }
    // A field behind a getter and setter (plain values only: no references).
    template <class C, class V, class S>
    TypeBuilder& property(std::string name, V (C::*get)() const, void (C::*set)(S));
    // An operation that scene wiring may call; its parameters are deduced (several make an
    // ArgKind::Args operation, called with "args": [...]).
    template <class C, class R, class... A> TypeBuilder& op(std::string name, R (C::*fn)(A...));
    template <class C, class R, class... A> TypeBuilder& op(std::string name, R (C::*fn)(A...) const);
    // An operation implemented by a function of the component.
    template <class A> TypeBuilder& op(std::string name, std::function<void(T&, A)> fn);
    TypeBuilder& op(std::string name, std::function<void(T&)> fn);

    TypeInfo& info() { return info_; }

private:
    void CheckNew(const std::string& name) {
        if (info_.FindField(name)) throw std::logic_error(info_.name + "." + name + " registered twice");
    }
    template <class A, class F> TypeBuilder& AddOp(std::string name, F call);
    template <class... A, class F> TypeBuilder& AddOpArgs(std::string name, F call);

    TypeRegistry& reg_;
    TypeInfo& info_;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class C, class M> RecordBuilder& field(std::string name, M C::*member) {
        info_.fields.push_back(MakeField<R>(std::move(name), member, false));
        return *this;
    }

private:
    RecordInfo& info_;
};

class TypeRegistry {
public:
    TypeRegistry();

    // Registers component type T under `name` and runs T::Describe(builder) when T has one.
    template <class T> TypeBuilder<T> add(std::string name);
    template <class E> TypeRegistry& enumeration(std::string name, std::vector<std::pair<std::string, int>> values);
    template <class R> RecordBuilder<R> record(std::string name);
    void addSection(std::string name, std::function<void(const json&, ReadContext&)> validate);
    // Checks of a whole scene's data that the type checks cannot see (run by the scene checker
    // on a scene that was read but is not live); each error names the object and the fault.
    using SceneCheck = std::function<void(const Scene&, std::vector<std::string>& errors)>;
    void addSceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }
    const std::vector<SceneCheck>& sceneChecks() const { return sceneChecks_; }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T> const TypeInfo* of() const { return find(std::type_index(typeid(T))); }
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;
    const RecordInfo* findRecord(std::type_index type) const;
    const SectionInfo* findSection(std::string_view name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

private:
    TypeInfo& NewType(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::type_index, EnumInfo*> enumByType_;
    std::vector<std::unique_ptr<RecordInfo>> records_;
    std::unordered_map<std::type_index, RecordInfo*> recordByType_;
    std::vector<SectionInfo> sections_;
    std::vector<SceneCheck> sceneChecks_;
};

// ---- implementation of the templates ----

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* b = reg_.template of<B>();
    if (!b) throw std::logic_error(info_.name + ": base type must be registered first");
    info_.base = b;
    return *this;
}

template <class T>
template <class C, class V, class S>
TypeBuilder<T>& TypeBuilder<T>::property(std::string name, V (C::*get)() const, void (C::*set)(S)) {
    using P = std::decay_t<V>;
    CheckNew(name);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [get, set](void* owner, const json& j, ReadContext& ctx) {
        T* t = static_cast<T*>(owner);
        P v = (t->*get)();
        const size_t before = ctx.errors.size();
        FieldCodec<P>::read(j, v, ctx);
        if (ctx.errors.size() == before) (t->*set)(v);
    };
    f.write = [get](const void* owner, const TypeRegistry& types) {
        return FieldCodec<P>::write((static_cast<const T*>(owner)->*get)(), types);
    };
    f.copy = [get, set](const void* src, void* dst, const RefRemap&) {
        (static_cast<T*>(dst)->*set)((static_cast<const T*>(src)->*get)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class A, class F>
TypeBuilder<T>& TypeBuilder<T>::AddOp(std::string name, F call) {
    ArgKind kind = ArgKind::None;
    if constexpr (!std::is_void_v<A>) kind = ArgTraits<A>::kind;
    // Overloads share a name when their argument kinds differ.
    for (const auto& o : info_.ops)
        if (o.name == name && o.arg == kind) throw std::logic_error(info_.name + "." + name + " registered twice");
    OpInfo o;
    o.name = std::move(name);
    if constexpr (std::is_void_v<A>) {
        o.arg = ArgKind::None;
        o.call = [call](Object& self, const Value&) {
            call(*info_cast_to<T>(self));
            return true;
        };
    } else {
        using Tr = ArgTraits<A>;
        o.arg = Tr::kind;
        o.argType = Tr::type();
        o.call = [call](Object& self, const Value& v) {
            auto a = Tr::From(v);
            if (!a) return false;
            call(*info_cast_to<T>(self), std::move(*a));
            return true;
        };
    }
    info_.ops.push_back(std::move(o));
    return *this;
}

namespace detail {
// Converts each value to its parameter and calls; false when one does not convert.
template <class... A, class Fn, size_t... I>
bool CallWithValues(const Fn& fn, const std::vector<Value>& vs, std::index_sequence<I...>) {
    if (vs.size() != sizeof...(A)) return false;
    std::tuple<std::optional<A>...> a{ArgTraits<A>::From(vs[I])...};
    if (!(std::get<I>(a).has_value() && ...)) return false;
    fn(std::move(*std::get<I>(a))...);
    return true;
}
}  // namespace detail

template <class T>
template <class... A, class F>
TypeBuilder<T>& TypeBuilder<T>::AddOpArgs(std::string name, F call) {
    for (const auto& o : info_.ops)
        if (o.name == name && o.arg == ArgKind::Args && o.params.size() == sizeof...(A))
            throw std::logic_error(info_.name + "." + name + " registered twice");
    OpInfo o;
    o.name = std::move(name);
    o.arg = ArgKind::Args;
    o.params = {OpParam{ArgTraits<A>::kind, ArgTraits<A>::type()}...};
    o.call = [](Object&, const Value&) { return false; };  // takes a list of values
    o.callArgs = [call](Object& self, const std::vector<Value>& vs) {
        T& t = *info_cast_to<T>(self);
        return detail::CallWithValues<A...>([&](A... a) { call(t, std::move(a)...); }, vs,
                                            std::index_sequence_for<A...>{});
    };
    info_.ops.push_back(std::move(o));
    return *this;
}

template <class T>
template <class C, class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, R (C::*fn)(A...)) {
    if constexpr (sizeof...(A) == 0) {
        return AddOp<void>(std::move(name), [fn](T& t) { (t.*fn)(); });
    } else if constexpr (sizeof...(A) > 1) {
        return AddOpArgs<std::decay_t<A>...>(std::move(name), [fn](T& t, std::decay_t<A>... a) {
            (t.*fn)(static_cast<A>(a)...);
        });
    } else {
        using A0 = typename FirstOf<A...>::type;
        using Arg = std::decay_t<A0>;
        return AddOp<Arg>(std::move(name), [fn](T& t, Arg a) { (t.*fn)(static_cast<A0>(a)); });
    }
}

template <class T>
template <class C, class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, R (C::*fn)(A...) const) {
    if constexpr (sizeof...(A) == 0) {
        return AddOp<void>(std::move(name), [fn](T& t) { (t.*fn)(); });
    } else if constexpr (sizeof...(A) > 1) {
        return AddOpArgs<std::decay_t<A>...>(std::move(name), [fn](T& t, std::decay_t<A>... a) {
            (t.*fn)(static_cast<A>(a)...);
        });
    } else {
        using A0 = typename FirstOf<A...>::type;
        using Arg = std::decay_t<A0>;
        return AddOp<Arg>(std::move(name), [fn](T& t, Arg a) { (t.*fn)(static_cast<A0>(a)); });
    }
}

template <class T>
template <class A>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, std::function<void(T&, A)> fn) {
    using Arg = std::decay_t<A>;
    return AddOp<Arg>(std::move(name), [fn](T& t, Arg a) { fn(t, std::move(a)); });
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, std::function<void(T&)> fn) {
    return AddOp<void>(std::move(name), [fn](T& t) { fn(t); });
}

template <class T>
TypeBuilder<T> TypeRegistry::add(std::string name) {
    TypeInfo& info = NewType(std::move(name), typeid(T));
    info.hooks = HookMaskOf<T>();
    if constexpr (std::is_same_v<T, GameObject>) {
        info.isGameObject = true;
    } else {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<T, Behaviour>)
            info.base = find(typeid(Behaviour));
        else if constexpr (!std::is_same_v<T, Component>)
            info.base = find(typeid(Component));
    }
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    info.upcast = [](Object& o) -> void* { return static_cast<void*>(info_cast_to<T>(o)); };
    TypeBuilder<T> b(*this, info);
    if constexpr (requires(TypeBuilder<T>& tb) { T::Describe(tb); }) T::Describe(b);
    return b;
}

template <class E>
TypeRegistry& TypeRegistry::enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
    static_assert(std::is_enum_v<E>);
    auto e = std::make_unique<EnumInfo>();
    e->name = std::move(name);
    e->values = std::move(values);
    enumByType_[typeid(E)] = e.get();
    enums_.push_back(std::move(e));
    return *this;
}

template <class R>
RecordBuilder<R> TypeRegistry::record(std::string name) {
    auto r = std::make_unique<RecordInfo>();
    r->name = std::move(name);
    RecordInfo& ref = *r;
    recordByType_[typeid(R)] = r.get();
    records_.push_back(std::move(r));
    RecordBuilder<R> b(ref);
    if constexpr (requires(RecordBuilder<R>& rb) { R::Describe(rb); }) R::Describe(b);
    return b;
}

}  // namespace engine
