#pragma once
// Components and behaviours: what scene objects carry, and the lifecycle hooks the world calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

class World;
class GameObject;
class Transform;
class TypeInfo;
class Collider;
class Routine;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    // The registered type, or null for a type that was never registered.
    const TypeInfo* type() const { return type_; }
    std::string typeName() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint32_t hooks_ = 0;
    bool awakened_ = false;
    bool destroying_ = false;
};

// Which per-frame hooks a type overrides; a component without one costs nothing per frame.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

// Identifies a running routine, for StopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks. Awake runs once when the object is first active in hierarchy; OnEnable /
    // OnDisable as the behaviour becomes enabled-and-active or stops being so; Start once
    // before the first frame step; trigger callbacks go to every awake behaviour of both objects.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Runs the routine at once up to its first wait. Routines end when the object is
    // deactivated or this behaviour destroyed; disabling alone does not stop them.
    // An object inactive in hierarchy cannot start one (a warning is logged).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `fn` after `delaySeconds` of game time (itself a routine).
    RoutineHandle Invoke(std::function<void()> fn, float delaySeconds);

private:
    friend class World;
    friend class SceneLoader;
    bool enabled_ = true;
    bool enableState_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    int listSlot_[3] = {-1, -1, -1};
    int routineCount_ = 0;
};

template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    }
    return m;
}

}  // namespace engine
