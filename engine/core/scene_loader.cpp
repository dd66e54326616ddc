#include "engine/core/scene_loader.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/json_text.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Children by name, for the parents that references go through: built once per parent on its
// first use, so resolving a path costs a lookup per step however many children there are. The
// first child of a name wins, as in GameObject::Find.
class ChildIndex {
public:
    // Up to 8 children are compared in turn; a parent with more gets a map at its first lookup.
    // That map is not refreshed, so a child added or renamed later would be missed: look names up
    // only once the tree is complete.
    GameObject* Child(const GameObject& parent, std::string_view name) {
        const auto& children = parent.children();
        if (children.size() <= kScanBelow) {
            for (const auto& c : children)
                if (c->name() == name) return c.get();
            return nullptr;
        }
        auto& index = byParent_[&parent];
        // An empty map means "not built yet": a parent that gets here has more than 8 children, so
        // a built map holds at least one name. The keys are views of the objects' names, not
        // copies, and emplace keeps the first child of a name.
        if (index.empty())
            for (const auto& c : children) index.emplace(c->name(), c.get());
        auto it = index.find(name);
        return it != index.end() ? it->second : nullptr;
    }
    // "Frame/Handle" looks up Frame under `from`, then Handle under Frame. With no slash left,
    // substr(0, npos) is the whole remainder, so the last step needs no case of its own. A missing
    // step makes cur null, which ends the walk.
    GameObject* Find(GameObject& from, std::string_view path) {
        GameObject* cur = &from;
        while (cur) {
            const size_t slash = path.find('/');
            cur = Child(*cur, path.substr(0, slash));
            if (slash == std::string_view::npos) break;
            path = path.substr(slash + 1);
        }
        return cur;
    }

private:
    static constexpr size_t kScanBelow = 8;
    std::unordered_map<const GameObject*, std::unordered_map<std::string_view, GameObject*>> byParent_;
};

// Names to objects, the first object of a name kept. Open addressing over the names' hashes:
// a lookup among 100,000 names touches one slot of the table, and the stored name only when
// the hash matches, where a node-based map chases two or three scattered nodes.
class NameTable {
public:
    // False, and nothing changes, when the name is there already.
    bool Add(std::string_view name, GameObject* go) {
        if ((entries_.size() + 1) * 4 > slots_.size() * 3) Grow();
        const std::size_t h = std::hash<std::string_view>()(name);
        std::size_t i = h & (slots_.size() - 1);
        for (; slots_[i].entry; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].hash == h && entries_[slots_[i].entry - 1].first == name) return false;
        entries_.emplace_back(std::string(name), go);
        slots_[i] = Slot{h, entries_.size()};
        return true;
    }
    GameObject* Find(std::string_view name) const {
        if (entries_.empty()) return nullptr;
        const std::size_t h = std::hash<std::string_view>()(name);
        for (std::size_t i = h & (slots_.size() - 1); slots_[i].entry; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].hash == h && entries_[slots_[i].entry - 1].first == name) return entries_[slots_[i].entry - 1].second;
        return nullptr;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t entry = 0;  // 1 + index into entries_; 0 for a free slot
    };
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (const Slot& o : old) {
            if (!o.entry) continue;
            std::size_t i = o.hash & (slots_.size() - 1);
            while (slots_[i].entry) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = o;
        }
    }
    std::vector<Slot> slots_;  // a power of two, at most three quarters used
    std::vector<std::pair<std::string, GameObject*>> entries_;
};

// Ids and root objects of one file (the scene, or one prefab instance), with the enclosing scope.
// References resolve once every object exists, through indexes: no scans of names.
class Scope final : public ObjectResolver {
public:
    Scope(std::shared_ptr<const Scope> parent, std::shared_ptr<ChildIndex> children)
        : parent_(std::move(parent)), children_(std::move(children)) {}
    NameTable ids;
    std::vector<GameObject*> roots;
    // A prefab instance's root under the names its prefab files give it, so references written
    // inside a prefab still find their root when the instance is renamed.
    NameTable rootNames;
    const std::shared_ptr<ChildIndex>& children() const { return children_; }

    GameObject* Resolve(const std::string& ref) const override {
        const size_t slash = ref.find('/');
        const std::string_view first = std::string_view(ref).substr(0, slash);
        GameObject* start = ids.Find(first);
        if (!start) start = RootNamed(first);
        if (!start) start = rootNames.Find(first);
        if (start && slash != std::string::npos) start = children_->Find(*start, std::string_view(ref).substr(slash + 1));
        if (start) return start;
        return parent_ ? parent_->Resolve(ref) : nullptr;
    }

private:
    // The first root of that name; the index takes in the roots added since it was last used.
    GameObject* RootNamed(std::string_view name) const {
        for (; indexed_ < roots.size(); ++indexed_) rootIndex_.Add(roots[indexed_]->name(), roots[indexed_]);
        return rootIndex_.Find(name);
    }

    std::shared_ptr<const Scope> parent_;
    std::shared_ptr<ChildIndex> children_;
    mutable NameTable rootIndex_;
    mutable size_t indexed_ = 0;
};

}  // namespace

class SceneLoader::Reader {
    // The ids and names that prefab files (and the prefabs they are made from) give their root.
    struct PrefabRoot {
        std::vector<std::string> ids, names;
        void Take(const json& obj) {
            if (obj.contains("id") && obj["id"].is_string()) ids.push_back(obj["id"].get<std::string>());
            // A root without a text name is listed as "GameObject", the default ReadObject uses
            // too, so a reference by that name works even after the instance is renamed.
            names.push_back(obj.contains("name") && obj["name"].is_string() ? obj["name"].get<std::string>() : "GameObject");
        }
    };

public:
    Reader(World& world, const fs::path& folder, ReadContext& ctx) : world_(world), folder_(folder), ctx_(ctx) {}

    void ReadObjects(const json& list, Scene& scene, const std::shared_ptr<Scope>& scope) {
        if (!list.is_array()) { ctx_.Error("\"objects\" must be an array"); return; }
        for (size_t i = 0; i < list.size() && !aborted_; ++i) ReadObjectAt(i, list[i], scene, scope);
    }
    // The root object at index `i` of the scene's "objects".
    void ReadObjectAt(size_t i, const json& obj, Scene& scene, const std::shared_ptr<Scope>& scope) {
        if (aborted_) return;
        ReadContext::Scope s(ctx_, i);
        if (GameObject* go = ReadObject(obj, scene, nullptr, scope, 0)) scope->roots.push_back(go);
    }

private:
    GameObject* ReadObject(const json& descIn, Scene& scene, GameObject* parent, const std::shared_ptr<Scope>& scope,
                           int depth) {
        if (aborted_) return nullptr;
        if (!descIn.is_object()) { ctx_.Error("expected an object, found " + codec::Describe(descIn)); return nullptr; }
        if (depth >= SceneLoader::kMaxObjectDepth)
            return Abort("objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                         " levels (or a prefab includes itself)");
        if (++objects_ > SceneLoader::kMaxObjects)
            return Abort("more than " + std::to_string(SceneLoader::kMaxObjects) + " objects in one scene");
        std::shared_ptr<Scope> own = scope;
        PrefabRoot prefabRoot;
        json merged;
        if (descIn.contains("prefab")) {
            if (!ExpandPrefab(descIn, merged, prefabRoot)) return nullptr;
            own = std::make_shared<Scope>(scope, scope->children());
        }
        // Read in place: only a prefab instance makes a merged copy.
        const json& desc = own == scope ? descIn : merged;
        // One pass over the keys: unknown ones are reported in the document's order, the known
        // ones are then read in a fixed order.
        const json *name = nullptr, *id = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr,
                   *transform = nullptr, *comps = nullptr, *kids = nullptr;
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            const std::string_view k = it.key();
            const json* v = &*it;
            if (k == "name") name = v;
            else if (k == "id") id = v;
            else if (k == "tag") tag = v;
            else if (k == "layer") layer = v;
            else if (k == "active") active = v;
            else if (k == "transform") transform = v;
            else if (k == "components") comps = v;
            else if (k == "children") kids = v;
            else if (k != "comment") {
                ReadContext::Scope s(ctx_, it.key());
                ctx_.Error("unknown object key \"" + it.key() + "\"");
            }
        }
        // The id the scene gives the object (for an instance, the one on the instance).
        if (own != scope) {
            auto it = descIn.find("id");
            id = it != descIn.end() ? &*it : nullptr;
        }
        std::string objName = "GameObject";
        if (name) {
            ReadContext::Scope s(ctx_, "name");
            FieldCodec<std::string>::read(*name, objName, ctx_);
        }
        auto owned = std::make_unique<GameObject>(world_, objName);
        GameObject* go = owned.get();
        Attach(std::move(owned), scene, parent);
        if (own != scope) {
            // Ids from the prefab files belong to this instance; the id the scene gives the
            // instance belongs to the scene (the enclosing scope).
            own->roots.push_back(go);
            for (const auto& pid : prefabRoot.ids) own->ids.Add(pid, go);
            for (const auto& n : prefabRoot.names) own->rootNames.Add(n, go);
        }

        if (id) {
            ReadContext::Scope s(ctx_, "id");
            if (!id->is_string() || id->get_ref<const std::string&>().empty()) ctx_.Error("an id is a non-empty text");
            else if (!scope->ids.Add(id->get_ref<const std::string&>(), go))
                ctx_.Error("id \"" + id->get_ref<const std::string&>() + "\" is used twice");
        }
        if (tag) {
            ReadContext::Scope s(ctx_, "tag");
            std::string t;
            FieldCodec<std::string>::read(*tag, t, ctx_);
            go->SetTag(t);
        }
        if (layer) {
            ReadContext::Scope s(ctx_, "layer");
            int l = 0;
            FieldCodec<int>::read(*layer, l, ctx_);
            if (l < 0 || l > 31) ctx_.Error("a layer is 0 to 31");
            go->SetLayer(l);
        }
        if (active) {
            ReadContext::Scope s(ctx_, "active");
            bool a = true;
            FieldCodec<bool>::read(*active, a, ctx_);
            go->activeSelf_ = a;
        }
        if (transform) {
            ReadContext::Scope s(ctx_, "transform");
            ReadTransform(*transform, go->transform());
        }
        if (comps) {
            ReadContext::Scope s(ctx_, "components");
            if (!comps->is_array()) ctx_.Error("\"components\" must be an array");
            else
                for (size_t i = 0; i < comps->size(); ++i) {
                    ReadContext::Scope c(ctx_, i);
                    ReadComponent((*comps)[i], *go, own);
                }
        }
        if (kids) {
            ReadContext::Scope s(ctx_, "children");
            if (!kids->is_array()) ctx_.Error("\"children\" must be an array");
            else
                for (size_t i = 0; i < kids->size() && !aborted_; ++i) {
                    ReadContext::Scope c(ctx_, i);
                    ReadObject((*kids)[i], scene, go, own, depth + 1);
                }
        }
        return go;
    }

    void Attach(std::unique_ptr<GameObject> go, Scene& scene, GameObject* parent) {
        // Both links are set before the move, as go is empty afterwards. A null parent makes the
        // object a root of the scene.
        go->scene_ = &scene;
        go->parent_ = parent;
        if (parent) parent->children_.push_back(std::move(go));
        else scene.roots_.push_back(std::move(go));
    }

    void ReadTransform(const json& t, Transform& tr) {
        if (!t.is_object()) { ctx_.Error("expected {\"position\", \"rotation\", \"scale\"}"); return; }
        for (auto it = t.begin(); it != t.end(); ++it) {
            ReadContext::Scope s(ctx_, it.key());
            const std::string_view k = it.key();
            if (k == "position") {
                Vec3 p = tr.localPosition();
                FieldCodec<Vec3>::read(*it, p, ctx_);
                tr.SetLocalPosition(p);
            } else if (k == "rotation") {
                Quat q = tr.localRotation();
                FieldCodec<Quat>::read(*it, q, ctx_);
                tr.SetLocalRotation(q);
            } else if (k == "scale") {
                Vec3 sc = tr.localScale();
                FieldCodec<Vec3>::read(*it, sc, ctx_);
                tr.SetLocalScale(sc);
            } else {
                ctx_.Error("unknown transform key \"" + it.key() + "\" (position, rotation, scale)");
            }
        }
    }

    void ReadComponent(const json& c, GameObject& go, const std::shared_ptr<Scope>& scope) {
        const auto typeIt = c.is_object() ? c.find("type") : c.end();
        if (typeIt == c.end() || !typeIt->is_string()) {
            ctx_.Error("a component is {\"type\": \"Name\", fields...}");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = ctx_.types.find(typeName);
        if (!type) {
            ReadContext::Scope s(ctx_, "type");
            ctx_.Error("unknown component type \"" + typeName + "\"");
            return;
        }
        if (!type->create || type->type == typeid(Transform)) {
            ReadContext::Scope s(ctx_, "type");
            ctx_.Error(typeName + " cannot be added to an object");
            return;
        }
        Component* comp = go.AddComponent(*type);
        ctx_.SetResolver(scope);
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string_view k = it.key();
            if (k == "type" || k == "comment") continue;
            ReadContext::Scope s(ctx_, k);
            if (k == "enabled") {
                auto* b = dynamic_cast<Behaviour*>(comp);
                bool e = true;
                FieldCodec<bool>::read(*it, e, ctx_);
                if (!b) ctx_.Error(typeName + " cannot be disabled");
                else b->enabled_ = e;
                continue;
            }
            const TypeInfo* owner = nullptr;
            const FieldInfo* f = type->FindField(k, &owner);
            if (!f) { ctx_.Error("unknown field \"" + it.key() + "\" of " + typeName); continue; }
            if (f->readOnly) { ctx_.Error(typeName + "." + it.key() + " is state, not set from scene data"); continue; }
            f->read(owner->upcast(*comp), *it, ctx_);
        }
    }

    // Loads the prefab file and applies the instance's overrides to a copy of it.
    bool ExpandPrefab(const json& desc, json& out, PrefabRoot& root) {
        // Held in an optional so that it can end halfway through the function: errors up to the
        // merge are placed under "prefab", later ones under the override's own key.
        std::optional<ReadContext::Scope> s(std::in_place, ctx_, "prefab");
        if (!desc["prefab"].is_string()) { ctx_.Error("\"prefab\" is a path under the scenes folder"); return false; }
        const std::string rel = desc["prefab"].get<std::string>();
        const fs::path p(rel);
        bool escapes = p.is_absolute() || rel.empty();
        // One ".." part is enough to refuse the path, even in "a/../b.json", which would lead back
        // inside the folder.
        for (const auto& part : p) escapes = escapes || part == "..";
        if (escapes) { ctx_.Error("prefab path \"" + rel + "\" must stay inside the scenes folder"); return false; }
        // prefabDepth_ is above 0 only while ReadPrefab applies the prefab a file is made from.
        // Those steps are not counted as instances, but a prefab among another prefab's children
        // is, since ReadObject expands it at depth 0.
        if (prefabDepth_ == 0 && ++instances_ > SceneLoader::kMaxPrefabInstances) {
            Abort("more than " + std::to_string(SceneLoader::kMaxPrefabInstances) + " prefab instances in one scene");
            return false;
        }
        // Bounds a chain of files made from one another. A file enters cache_ only when finished,
        // so one made from itself isn't found there and would recurse without this check.
        if (prefabDepth_ >= SceneLoader::kMaxPrefabDepth) {
            ctx_.Error("prefabs made from prefabs more than " + std::to_string(SceneLoader::kMaxPrefabDepth) +
                       " levels deep (a prefab includes itself?)");
            return false;
        }
        const Prefab* prefab = LoadPrefab(folder_ / p, rel);
        if (!prefab) return false;
        // Counted for each use, cached or not, because each use makes a copy. A prefab of 1 MiB
        // can be used 64 times; the 65th use passes the 64 MiB limit.
        expandedBytes_ += prefab->bytes;
        if (expandedBytes_ > SceneLoader::kMaxPrefabBytes) {
            Abort("prefab instances in one scene add up to more than " + DescribeBytes(SceneLoader::kMaxPrefabBytes) +
                  " of prefab text");
            return false;
        }
        root.ids.insert(root.ids.end(), prefab->root.ids.begin(), prefab->root.ids.end());
        root.names.insert(root.names.end(), prefab->root.names.begin(), prefab->root.names.end());
        s.reset();  // overrides are reported at their own place in the instance
        // A copy, so the overrides of one instance don't reach the cached document that other
        // instances start from.
        out = prefab->doc;
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (it.key() == "prefab") continue;
            if (it.key() == "set") continue;
            // Transforms merge key by key: if the prefab gives position and scale and the instance
            // gives position, the scale stays. Children are appended to the prefab's. Any other
            // key, "components" included, replaces the prefab's value whole.
            if (it.key() == "transform" && out.contains("transform") && it->is_object()) {
                for (auto t = it->begin(); t != it->end(); ++t) out["transform"][t.key()] = *t;
            } else if (it.key() == "children" && out.contains("children") && it->is_array()) {
                for (const auto& ch : *it) out["children"].push_back(ch);
            } else {
                out[it.key()] = *it;
            }
        }
        // Applied after the loop, so it also reaches components and children that the instance
        // itself supplied. A bad entry is reported but still returns true, which lets the object
        // be read and checked further.
        if (desc.contains("set")) {
            ReadContext::Scope ss(ctx_, "set");
            const json& set = desc["set"];
            if (!set.is_object()) { ctx_.Error("\"set\" maps \"Type\" or \"Child/Path/Type\" to field values"); return true; }
            for (auto it = set.begin(); it != set.end(); ++it) {
                ReadContext::Scope k(ctx_, it.key());
                const std::string key = it.key();
                // The last slash splits path from type: "Frame/Handle/Lever" means the Lever on
                // the child Frame/Handle, while plain "Lever" means the one on the prefab's root.
                // If an object has two of that type, the first is changed.
                const size_t slash = key.rfind('/');
                const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
                json* target = &out;
                if (slash != std::string::npos) target = FindChildSpec(out, key.substr(0, slash));
                if (!target) { ctx_.Error("the prefab has no child \"" + key.substr(0, slash) + "\""); continue; }
                json* comp = nullptr;
                if (target->contains("components") && (*target)["components"].is_array())
                    for (auto& c : (*target)["components"])
                        if (IsText(c, "type", type)) { comp = &c; break; }
                if (!comp) { ctx_.Error("the prefab object has no " + type + " component"); continue; }
                if (!it->is_object()) { ctx_.Error("expected field values"); continue; }
                // Only the listed fields change. Their names and values are checked later, when
                // ReadComponent reads the merged component.
                for (auto f = it->begin(); f != it->end(); ++f) (*comp)[f.key()] = *f;
            }
        }
        return true;
    }

    // A prefab file read, parsed and with its own prefab (if it is made from one) applied; null
    // on errors (reported). Each file is read once per scene.
    struct Prefab {
        json doc;
        PrefabRoot root;
        std::size_t bytes = 0;  // its text and that of the prefabs it is made from
    };
    const Prefab* LoadPrefab(const fs::path& file, const std::string& rel) {
        // The returned pointer stays valid while more prefabs are loaded, since an unordered_map
        // doesn't move its elements when it grows.
        if (auto cached = cache_.find(file.string()); cached != cache_.end()) return &cached->second;
        // A prefab that failed is not read again: a scene may use it thousands of times.
        if (auto failed = failed_.find(file.string()); failed != failed_.end()) {
            ctx_.Error("prefab " + rel + " " + failed->second);
            return nullptr;
        }
        const size_t errorsBefore = ctx_.errors.size();
        const Prefab* made = ReadPrefab(file, rel);
        // Has no effect if ReadPrefab already stored a more exact reason, because emplace keeps
        // the first entry.
        if (!made) failed_.emplace(file.string(), ctx_.errors.size() > errorsBefore ? "has errors (reported at its first use)" : "cannot be used");
        return made;
    }

    const Prefab* ReadPrefab(const fs::path& file, const std::string& rel) {
        std::string text, why;
        if (!ReadTextFile(file, SceneLoader::kMaxFileBytes, text, why)) {
            ctx_.Error("prefab " + rel + " " + why);
            failed_.emplace(file.string(), why);
            return nullptr;
        }
        Prefab made;
        made.bytes = text.size();
        std::vector<std::string> errs;
        if (!SceneLoader::Parse(text, file.string(), made.doc, errs)) {
            for (auto& e : errs) ctx_.Error("in prefab " + rel + ": " + e);
            return nullptr;
        }
        // Gives the text's memory back before the prefab below is loaded, so a chain of prefabs
        // does not hold the text of each file at once.
        text = std::string();
        if (!made.doc.is_object()) { ctx_.Error("prefab " + rel + " must hold one object"); return nullptr; }
        if (made.doc.contains("prefab")) {
            json inner;
            ++prefabDepth_;
            // Moves the cost of the inner prefab from the running total into this prefab's size.
            // With 1000 bytes here and 600 in the inner one, made.bytes becomes 1600 and the total
            // returns to its old value; the caller then adds 1600 for this use, as it does for
            // later ones.
            const std::size_t before = expandedBytes_;
            const bool ok = ExpandPrefab(made.doc, inner, made.root);
            made.bytes += expandedBytes_ - before;
            expandedBytes_ = before;
            --prefabDepth_;
            if (!ok) return nullptr;
            made.doc = std::move(inner);
        }
        // Comes after the merge, so the name taken is the one the finished prefab has. The names
        // of the prefab it is made from are already in the list: "Door", then "RedDoor".
        made.root.Take(made.doc);
        return &cache_.emplace(file.string(), std::move(made)).first->second;
    }

    // Ends the read at the first limit reached: one error, not one per object left.
    std::nullptr_t Abort(const std::string& why) {
        if (!aborted_) ctx_.Error(why);
        // Stays set for the life of the Reader. ReadObject and the loops over objects and children
        // test it, so the recursion unwinds without making more objects.
        aborted_ = true;
        return nullptr;
    }

    // obj[key] == text, for any obj (the data is not checked yet: values may have any type).
    static bool IsText(const json& obj, const char* key, const std::string& text) {
        if (!obj.is_object()) return false;
        auto it = obj.find(key);
        return it != obj.end() && it->is_string() && it->get_ref<const std::string&>() == text;
    }

    // Searches the JSON, not objects, so a child is found only if its "name" is written there; one
    // that takes its name from its own prefab is not.
    static json* FindChildSpec(json& obj, const std::string& path) {
        json* cur = &obj;
        size_t start = 0;
        // The <= lets an empty last part be looked up. The key "/Door" gives an empty path, which
        // asks for a child named "" instead of returning the object itself.
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            json* next = nullptr;
            if (cur->contains("children") && (*cur)["children"].is_array())
                for (auto& c : (*cur)["children"])
                    if (IsText(c, "name", part)) { next = &c; break; }
            if (!next) return nullptr;
            cur = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return cur;
    }

    World& world_;
    const fs::path& folder_;
    ReadContext& ctx_;
    // Keyed by the path as written, so two spellings of one file are read and stored separately.
    std::unordered_map<std::string, Prefab> cache_;
    std::unordered_map<std::string, std::string> failed_;  // file -> why it cannot be used
    int prefabDepth_ = 0;
    std::size_t objects_ = 0, instances_ = 0, expandedBytes_ = 0;
    bool aborted_ = false;
};

bool SceneLoader::Parse(const std::string& text, const std::string& file, json& out, std::vector<std::string>& errors) {
    return ParseJsonText(text, file, out, errors, Limits());
}

JsonLimits SceneLoader::Limits() {
    JsonLimits l;
    l.maxBytes = kMaxFileBytes;
    l.maxDepth = kMaxJsonDepth;
    return l;
}

std::unique_ptr<Scene> SceneLoader::ReadFile(const fs::path& path, std::vector<std::string>& errors) {
    std::string text, why;
    if (!ReadTextFile(path, Limits().maxBytes, text, why)) {
        errors.push_back(path.string() + ": " + why);
        return nullptr;
    }
    return ReadText(text, path.string(), errors);
}

// One scene being read: what the reading of its objects and of the document around them share.
struct SceneLoader::Load {
    Load(World& world, const fs::path& folder, const std::string& file)
        : ctx(world.types(), file),
          scene(std::make_unique<Scene>(world, fs::path(file).stem().string())),
          scope(std::make_shared<Scope>(nullptr, std::make_shared<ChildIndex>())),
          reader(world, folder, ctx) {
        scene->file = file;
    }
    ReadContext ctx;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<Scope> scope;
    Reader reader;
    // Set when the objects were read while the text was parsed: the errors they gave, reported
    // where the "objects" key comes in the document.
    std::optional<std::vector<std::string>> objectErrors;
};

std::unique_ptr<Scene> SceneLoader::ReadText(const std::string& text, const std::string& file,
                                             std::vector<std::string>& errors) {
    // Objects are read as the parser completes each one, so the document is never held whole.
    {
        Load load(world_, folder_, file);
        json doc;
        const bool parsed = TryParseJsonStreaming(
            text, "objects",
            [&load](std::size_t i, const json& obj) {
                ReadContext::Scope s(load.ctx, "objects");
                load.reader.ReadObjectAt(i, obj, *load.scene, load.scope);
            },
            doc, Limits());
        if (parsed) {
            if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
                load.objectErrors = std::move(load.ctx.errors);
                load.ctx.errors.clear();
            }
            return Finish(load, doc, errors);
        }
    }
    // A fault in the text: whatever was read is dropped, and the errors come from a plain parse.
    json doc;
    if (!Parse(text, file, doc, errors)) return nullptr;
    return Read(doc, file, errors);
}

std::unique_ptr<Scene> SceneLoader::Read(const json& doc, const std::string& file, std::vector<std::string>& errors) {
    Load load(world_, folder_, file);
    return Finish(load, doc, errors);
}

std::unique_ptr<Scene> SceneLoader::Finish(Load& load, const json& doc, std::vector<std::string>& errors) {
    ReadContext& ctx = load.ctx;
    if (!doc.is_object()) {
        ctx.Error("a scene file holds an object {\"scene\": ..., \"objects\": [...]}");
        errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
        return nullptr;
    }
    if (doc.contains("scene")) {
        ReadContext::Scope s(ctx, "scene");
        FieldCodec<std::string>::read(doc["scene"], load.scene->name_, ctx);
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "scene" || it.key() == "comment") continue;
        ReadContext::Scope s(ctx, it.key());
        if (it.key() == "objects") {
            if (load.objectErrors)
                ctx.errors.insert(ctx.errors.end(), std::make_move_iterator(load.objectErrors->begin()),
                                  std::make_move_iterator(load.objectErrors->end()));
            else
                load.reader.ReadObjects(*it, *load.scene, load.scope);
        } else if (const SectionInfo* sec = ctx.types.findSection(it.key())) {
            if (sec->validate) sec->validate(*it, ctx);
            load.scene->sections[it.key()] = *it;
        } else {
            ctx.Error("unknown scene section \"" + it.key() + "\"");
        }
    }
    ctx.ResolveAll();
    if (!ctx.ok()) {
        errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
        return nullptr;
    }
    return std::move(load.scene);
}

}  // namespace engine
