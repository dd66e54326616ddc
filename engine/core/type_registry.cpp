/*
 * Describes types at run time, so that data can name types, fields and operations. Lookups in a
 * TypeInfo climb from the type through its bases, so a type's own entry is found before an
 * inherited one. TypeRegistry owns the descriptions and indexes types by name and by C++ type.
 * ReadContext tracks the place in a document for error texts and holds references back until
 * ResolveAll, when the objects they name can be looked up. ReferenceTarget and WriteReference turn
 * such references into objects and back.
 */
#include "engine/core/type_registry.h"

#include <algorithm>

#include "engine/core/delayed_scene_load.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// Compares addresses, not names, and counts a type as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// owner may be null; it receives the type that declares the field and is left untouched when
// nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

namespace {
bool Fits(ArgKind k, const json* arg) {
    // A missing argument and a JSON null are treated alike: both suit an operation without
    // arguments, and both pass as a null object reference.
    if (!arg || arg->is_null()) return k == ArgKind::None || k == ArgKind::Object;
    switch (k) {
        case ArgKind::None: return false;
        case ArgKind::Bool: return arg->is_boolean();
        case ArgKind::Int: return arg->is_number_integer();
        // Whole numbers fit too: 3 suits both Int and Float, while 3.0 suits only Float.
        case ArgKind::Float: return arg->is_number();
        case ArgKind::Text: return arg->is_string();
        // Only the JSON type is tested, not whether the name or number is a member of the enum.
        case ArgKind::Enum: return arg->is_string() || arg->is_number_integer();
        case ArgKind::Object: return arg->is_object();
        case ArgKind::Color:
            // Three or four numbers; their range is not checked.
            if (!arg->is_array() || arg->size() < 3 || arg->size() > 4) return false;
            for (const auto& x : *arg)
                if (!x.is_number()) return false;
            return true;
        // An empty list fits.
        case ArgKind::IntList:
            if (!arg->is_array()) return false;
            for (const auto& x : *arg)
                if (!x.is_number_integer()) return false;
            return true;
        // Several parameters never fit one value; FindOpArgs tests them one by one instead.
        case ArgKind::Args: return false;
    }
    return false;
}

std::string Plural(size_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }
}  // namespace

std::string OpInfo::Signature() const {
    if (arg == ArgKind::None) return "()";
    if (arg != ArgKind::Args) return "(" + std::string(ArgKindName(arg)) + ")";
    std::string out = "(";
    for (size_t i = 0; i < params.size(); ++i) out += std::string(i ? ", " : "") + ArgKindName(params[i].kind);
    return out + ")";
}

// Picks an overload by argument count, then by kind. The first full match wins, the type's own
// operations before its bases', so an earlier Float form takes a 3 even if an Int form follows.
// why may be null and is written only on failure.
const OpInfo* TypeInfo::FindOpArgs(std::string_view n, const json& args, std::string* why) const {
    if (!args.is_array()) {
        if (why) *why = "expected a list of arguments";
        return nullptr;
    }
    // Collects the signature of each overload with this name; if it is still empty after the
    // search, the name itself is unknown.
    std::string forms;
    const OpInfo* near = nullptr;  // the first of the right count, for the error
    size_t bad = 0;
    ArgKind badKind = ArgKind::None;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops) {
            if (o.name != n) continue;
            forms += (forms.empty() ? "" : " or ") + o.Signature();
            // Brings the three forms to one list: no argument gives an empty list, which matches
            // [], and a single argument gives a list of one.
            std::vector<ArgKind> kinds;
            if (o.arg == ArgKind::Args)
                for (const auto& p : o.params) kinds.push_back(p.kind);
            else if (o.arg != ArgKind::None)
                kinds.push_back(o.arg);
            if (kinds.size() != args.size()) continue;
            // Stops at the first argument that does not fit; reaching the end means they all do.
            size_t i = 0;
            while (i < kinds.size() && Fits(kinds[i], &args[i])) ++i;
            if (i == kinds.size()) return &o;
            if (!near) near = &o, bad = i, badKind = kinds[i];
        }
    if (why) {
        const std::string who = name + "." + std::string(n);
        // bad counts from 0 and the text from 1, so bad == 1 reads "argument 2". Indexing args
        // with it is valid because near is set only when the counts agree. A value whose JSON runs
        // past 40 characters is described instead of quoted.
        if (forms.empty())
            *why = "unknown operation \"" + std::string(n) + "\" on " + name;
        else if (near)
            *why = "argument " + std::to_string(bad + 1) + " of " + who + near->Signature() + " is " +
                   (badKind == ArgKind::Object ? "an object reference {\"ref\": ...} or null" : ArgKindName(badKind)) +
                   ", found " + (args[bad].dump().size() <= 40 ? args[bad].dump() : codec::Describe(args[bad]));
        else
            *why = who + " takes " + forms + ", given " + Plural(args.size(), "argument");
    }
    return nullptr;
}

// Looks up an operation by a single argument, null meaning none. With anyKind, the first operation
// of that name is returned when none fits, so a result then does not prove that arg suits it.
// Operations with several parameters are found only that way.
const OpInfo* TypeInfo::FindOp(std::string_view n, const json* arg, bool anyKind) const {
    const OpInfo* first = nullptr;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops) {
            if (o.name != n) continue;
            if (!first) first = &o;
            if (Fits(o.arg, arg)) return &o;
        }
    return anyKind ? first : nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&, const TypeInfo&)>& fn) const {
    // The chain is gathered from derived to base and walked backwards, so base fields come first.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) fn(f, **it);
}

const std::string* EnumInfo::NameOf(int v) const {
    // When two names share a value, the first one listed is given.
    for (const auto& [n, x] : values)
        if (x == v) return &n;
    return nullptr;
}

std::string EnumInfo::ValueList() const {
    std::vector<int> v;
    for (const auto& entry : values) v.push_back(entry.second);
    std::sort(v.begin(), v.end());
    // Duplicates must go before the range test below, which relies on the count of distinct
    // values.
    v.erase(std::unique(v.begin(), v.end()), v.end());
    if (v.empty()) return "it has no members";
    // Distinct sorted values have no gaps exactly when their span is the count less one: 0, 1, 2
    // span 2 and read "0 to 2", while 0, 1, 4 span 4 and are listed singly.
    if (v.back() - v.front() == int(v.size()) - 1)
        return "members are " + std::to_string(v.front()) + " to " + std::to_string(v.back());
    std::string out = "members are";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : " ") + std::to_string(v[i]);
    return out;
}

// Returns an optional because any int, negative ones included, may be a member's value.
std::optional<int> EnumInfo::ValueOf(std::string_view n) const {
    for (const auto& [name, x] : values)
        if (name == n) return x;
    return std::nullopt;
}

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

TypeRegistry::TypeRegistry() {
    add<GameObject>("GameObject")
        .op("SetActive", &GameObject::SetActive);
    add<Component>("Component");
    add<Transform>("Transform");
    add<Behaviour>("Behaviour")
        .op("SetEnabled", &Behaviour::SetEnabled);
    add<DelayedSceneLoad>("DelayedSceneLoad");
}

TypeInfo& TypeRegistry::NewType(std::string name, std::type_index type) {
    // Thrown before anything is stored, so a refused name leaves the registry as it was.
    if (byName_.count(name)) throw std::logic_error("type " + name + " registered twice");
    // Held by pointer, so the addresses in both maps stay valid when types_ grows.
    auto t = std::make_unique<TypeInfo>();
    t->name = std::move(name);
    t->type = type;
    TypeInfo& ref = *t;
    // The key comes from ref.name, as the name parameter has been moved from by now.
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(t));
    return ref;
}

void TypeRegistry::addSection(std::string name, std::function<void(const json&, ReadContext&)> validate) {
    sections_.push_back({std::move(name), std::move(validate)});
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enumByType_.find(type);
    return it == enumByType_.end() ? nullptr : it->second;
}

// Scans the list, since enums have a map by C++ type only.
const EnumInfo* TypeRegistry::findEnum(std::string_view name) const {
    for (const auto& e : enums_)
        if (e->name == name) return e.get();
    return nullptr;
}

const RecordInfo* TypeRegistry::findRecord(std::type_index type) const {
    auto it = recordByType_.find(type);
    return it == recordByType_.end() ? nullptr : it->second;
}

const SectionInfo* TypeRegistry::findSection(std::string_view name) const {
    for (const auto& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

// ---- reading context ----

void ReadContext::Error(const std::string& reason) { errors.push_back(file + ": " + path() + ": " + reason); }

void ReadContext::Push(std::string_view key) { path_.emplace_back(key); }
void ReadContext::Push(size_t index) { path_.push_back(std::to_string(index)); }

// The keys objects, 3 and name give "/objects/3/name"; the top of the document is "/".
std::string ReadContext::path() const {
    if (path_.empty()) return "/";
    std::string p;
    for (const auto& s : path_) p += "/" + s;
    return p;
}

// Keeps the current path and resolver with the reference, since both may differ by the time
// ResolveAll runs.
void ReadContext::DeferRef(const std::string& ref, Apply apply) {
    deferred_.push_back({path_, ref, resolver_, std::move(apply)});
}

void ReadContext::ResolveAll() {
    auto saved = path_;
    // Goes by index and asks for the size each time, because apply may defer further references,
    // which are then handled in this same loop.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out first: a push_back during apply could reallocate the list under a reference
        // into it.
        Deferred d = std::move(deferred_[i]);
        // Errors, those raised inside apply included, then name the place where the reference was
        // read.
        path_ = d.path;
        GameObject* go = d.resolver ? d.resolver->Resolve(d.ref) : nullptr;
        if (!go) {
            Error("unresolved reference \"" + d.ref + "\"");
            // One bad reference does not stop the rest, so a single pass reports them all.
            continue;
        }
        d.apply(*go, *this);
    }
    deferred_.clear();
    path_ = saved;
}

// A component type named in the data decides; without one, the caller's own lookup, byStaticType,
// is used. Each null result comes with an error in ctx.
Object* ReferenceTarget(GameObject& go, std::string_view componentType, ReadContext& ctx, Object* byStaticType,
                        std::type_index expected) {
    if (!componentType.empty()) {
        const TypeInfo* ti = ctx.types.find(componentType);
        if (!ti) {
            ctx.Error("unknown component type \"" + std::string(componentType) + "\"");
            return nullptr;
        }
        // An object is not one of its own components, so it is returned directly rather than
        // searched for.
        if (ti->isGameObject) return &go;
        if (ti->type == typeid(Transform)) return &go.transform();
        Component* c = go.GetComponent(*ti);
        if (!c) ctx.Error("object \"" + go.path() + "\" has no " + ti->name + " component");
        return c;
    }
    if (!byStaticType) {
        // An expected type that is not registered has no name to show, so the text reads "no such
        // component".
        const TypeInfo* ti = ctx.types.find(expected);
        ctx.Error("object \"" + go.path() + "\" has no " + (ti ? ti->name : std::string("such")) + " component");
    }
    return byStaticType;
}

json WriteReference(const Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o)) return {{"ref", go->path()}};
    if (auto* c = dynamic_cast<const Component*>(o)) {
        json j = {{"ref", c->gameObject().path()}};
        // Transform is left out, so a reference to it looks the same as one to its object; the
        // type expected on reading tells them apart.
        if (!dynamic_cast<const Transform*>(c)) j["component"] = c->typeName();
        return j;
    }
    return nullptr;
}

// ok separates two null results: true for a null reference or an empty value, false for a value
// that is not an object at all.
Object* ObjectArgOf(const Value& v, bool& ok) {
    if (std::holds_alternative<std::monostate>(v)) { ok = true; return nullptr; }
    if (auto p = std::get_if<Ref<Object>>(&v)) { ok = true; return p->get(); }
    ok = false;
    return nullptr;
}

}  // namespace engine
