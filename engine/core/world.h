#pragma once
// The world: everything one running game holds (scenes, objects, time, log, random, settings,
// services). Tests make as many worlds as they like; nothing is global.
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/transform_changes.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/service.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"

namespace engine {

class TypeRegistry;
class Collider;

class World {
public:
    explicit World(const TypeRegistry& types, std::uint32_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of `realDeltaSeconds` real time. Order: 1 input; 2 UI events; 3 fixed steps
    // (FixedUpdate, physics, triggers, routines waiting for a fixed step); 4 Update;
    // 5 routines waiting for a frame, a time or a condition; 6 animation (tweens, agents,
    // animators, directors); 7 LateUpdate; 8 camera brain; 9 render; 10 deferred destroys;
    // 11 scene-load completion; then end-of-frame services and the settings save.
    void Step(float realDeltaSeconds);
    // Runs `frames` steps of `dt`.
    void Run(int frames, float dt = 1.0f / 60.0f);

    const TypeRegistry& types() const { return types_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    SettingsStore& settings() { return settings_; }
    Application& application() { return app_; }
    SceneManager& scenes() { return scenes_; }
    // Transforms changed since the physics world last looked (only it takes them).
    TransformChanges& transformChanges() { return transformChanges_; }
    int frameCount() const { return time_.frameCount(); }

    // The service of type S, made on first use (S must be constructible from World&).
    template <class S> S& get();
    template <class S> S* find() const;
    // Services call this from their constructor to be called at a stage; lower order first.
    void Hook(Stage stage, Service& service, int order = 0);

    // A class-wide slot for T (a "static instance"), one per world.
    template <class T> Ref<T>& StaticSlot();

    // Objects.
    GameObject& CreateObject(std::string name = "New Game Object");
    // Deep copy of `original` (children, components, registered field values), references
    // inside the copied tree pointing to the copies. Placed under `parent` (local values
    // kept) or as a root of the active scene.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Destroys at the end of the frame (stage 10). A destroyed object's Refs test false.
    void Destroy(Object* object);
    void Destroy(GameObject& object) { Destroy(static_cast<Object*>(&object)); }
    void DestroyImmediate(Object* object);
    // Keeps a root object (and its tree) alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // The first active component of type T in the loaded scenes (load, then hierarchy order),
    // including components whose Awake has not run yet.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // "Root/Child" in any loaded scene, or "Scene:Root/Child". Inactive objects are found too.
    GameObject* FindPath(std::string_view path) const;
    // Visits every object of the loaded scenes in load and hierarchy order; return false to stop.
    bool ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive = true) const;

    // Routines (see Behaviour::StartRoutine).
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Behaviour& owner);
    size_t routineCount() const;
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }

    // Trigger callbacks, called by the physics module: every awake behaviour of `self`'s
    // object receives it.
    enum class TriggerPhase { Enter, Stay, Exit };
    void SendTrigger(GameObject& self, Collider& other, TriggerPhase phase);

private:
    std::deque<std::vector<Ref<Component>>> triggerScratch_;  // see SendTrigger
    size_t triggerDepth_ = 0;
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class SceneManager;
    friend class SceneLoader;

    // Lifecycle plumbing.
    void OnAttached(Component& c);
    void Activate(GameObject& root);            // awake + enable a subtree now active in hierarchy
    void Deactivate(GameObject& root);          // disable a subtree no longer active in hierarchy
    void RefreshActiveFlags(GameObject& root);  // recompute cached activeInHierarchy
    void Wake(Component& c);
    void UpdateEnableState(Behaviour& b);
    void QueueStart(Behaviour& b);
    void RunPendingStarts();
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void TearDown(GameObject& go);
    void Dispatch(int list, void (Behaviour::*hook)());
    void Compact(int list);
    void ResumeRoutines(bool fixedStep);
    void Resume(RoutineEntry& e);
    void RunStage(Stage s);
    void MakeLive(Scene& scene);

    const TypeRegistry& types_;
    Log log_;
    Time time_;
    Random random_;
    SettingsStore settings_;
    Application app_;
    TransformChanges transformChanges_;  // before the scenes: their transforms leave it as they go
    SceneManager scenes_;

    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    struct StageHook { int order; Service* service; };
    std::vector<StageHook> stageHooks_[int(Stage::Count)];
    std::vector<std::pair<Stage, StageHook>> deferredHooks_;
    int runningStages_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;

    std::vector<Behaviour*> lists_[3];  // Update, LateUpdate, FixedUpdate
    bool listDirty_[3] = {false, false, false};
    int dispatching_ = 0;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t nextRoutineId_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool tearingDown_ = false;
};

template <class S>
S& World::get() {
    if (S* s = find<S>()) return *s;
    auto owned = std::make_unique<S>(*this);
    S* raw = owned.get();
    services_.emplace_back(typeid(S), std::move(owned));
    return *raw;
}

template <class S>
S* World::find() const {
    for (const auto& [t, s] : services_)
        if (t == typeid(S)) return static_cast<S*>(s.get());
    return nullptr;
}

template <class T>
Ref<T>& World::StaticSlot() {
    auto& p = slots_[typeid(T)];
    if (!p) p = std::make_shared<Ref<T>>();
    return *static_cast<Ref<T>*>(p.get());
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return true;
        found = go.GetComponent<T>();
        return found == nullptr;
    }, includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& go) {
        if (includeInactive || go.activeInHierarchy())
            for (T* t : go.GetComponents<T>()) out.push_back(t);
        return true;
    }, includeInactive);
    return out;
}

}  // namespace engine
