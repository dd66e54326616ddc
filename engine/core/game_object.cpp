/*
 * Builds, links and tears down the tree of game objects. A new object holds just its transform and
 * belongs to no scene; SetParentInternal later moves its ownership between a parent's children and
 * a scene's roots. Added components enter through Attach, which fills in their links before it
 * tells the World. Find and GetComponent pass over anything marked as being destroyed.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    // The transform is set up by hand, not through Attach, so OnAttached is not called for it. It
    // is the first entry in components_, and the destructor pops from the back, so it goes last.
    auto t = std::unique_ptr<Component>(new Transform());
    t->gameObject_ = this;
    t->type_ = world.types().of<Transform>();
    transform_ = static_cast<Transform*>(t.get());
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components, so every Ref to the tree is cleared bottom-up.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root takes its scene's live state in place of a parent's. Under an inactive parent only
    // the flag changes.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live());
    if (!parentActive) return;
    if (active) world_->Activate(*this);
    else world_->Deactivate(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    size_t start = 0;
    // For "A/B" the parts are "A" at start 0 and "B" at start 2. The <= lets a trailing slash give
    // an empty last part, which matches only a child with an empty name.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name_ == part && !c->destroying_) { next = c.get(); break; }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroying_ && type.isInstance(*c)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return Attach(type.create(), &type, type.hooks);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint32_t hooks) {
    c->gameObject_ = this;
    // Through a reference, typeid gives the component's runtime class, not Component.
    const Component& dynamic = *c;
    c->type_ = type ? type : world_->types().find(std::type_index(typeid(dynamic)));
    c->hooks_ = hooks;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->OnAttached(*raw);
    return raw;
}

void GameObject::SetParentInternal(GameObject* parent, Scene* sceneIfRoot) {
    std::unique_ptr<GameObject> self;
    // The list must be chosen before parent_ changes. This object must already be in it, and the
    // new parent must not be the object itself or one of its descendants.
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    // The unique_ptr is moved out before the erase, which would otherwise destroy this object in
    // the middle of its own move.
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) { self = std::move(*it); from.erase(it); break; }
    parent_ = parent;
    Scene* target = parent ? parent->scene_ : sceneIfRoot;
    // Objects follow their parent's scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = target;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    (parent ? parent->children_ : target->roots_).push_back(std::move(self));
}

}  // namespace engine
