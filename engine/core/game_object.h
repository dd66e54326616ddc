/*
 * Forms a tree in which each object owns its children and components through unique_ptr, while
 * parent, scene, world and transform are plain pointers that own nothing. The template lookups
 * walk this tree with dynamic_cast, so T may also be a base class, and they pass over components
 * that are being destroyed. Searches downward skip inactive branches unless told otherwise; the
 * search upward ignores the active state.
 */
#pragma once
// A scene object: name, tag, layer, active flag, a transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class TypeInfo;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Kept within 0 to 31: -1 becomes 0 and 40 becomes 31.
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : layer > 31 ? 31 : layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A descendant by relative path "Child/Grandchild", or null.
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Name" from the scene root.
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;  // this object first, then ancestors
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // First component that is an instance of the registered type.
    Component* GetComponent(const TypeInfo& type) const;

    template <class T> T* AddComponent();
    // Adds a component of a registered type; null when the type cannot be made.
    Component* AddComponent(const TypeInfo& type);

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;

    // With a null type, Attach looks the type up from the component's runtime class.
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint32_t hooks);
    // sceneIfRoot is used only when parent is null, and must then be set.
    void SetParentInternal(GameObject* parent, Scene* sceneIfRoot);

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch; it can be true while activeInHierarchy_ is false.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only once in a live scene
    // While this is set, Find skips the object even though its parent still owns it.
    bool destroying_ = false;
    // Points at the first entry of components_, which owns the transform.
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
    // The component added first wins when several match. The transform is the first entry, so
    // asking for plain Component gives the transform.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole branch; its children are not looked at.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Goes depth first: the whole branch under the first child is searched before the second
    // child.
    for (const auto& c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& c : children_)
        for (T* t : c->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one transform");
    // The hook mask comes from T itself here, while the TypeInfo overload takes it from the
    // registered type.
    return static_cast<T*>(Attach(std::make_unique<T>(), nullptr, HookMaskOf<T>()));
}

// These need gameObject_, which Attach sets after construction, so a component's constructor must
// not call them. Their bodies stand here because GameObject must be a complete type.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}

}  // namespace engine
