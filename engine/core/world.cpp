/*
 * Drives a game world frame by frame: Step moves the clocks, runs the service stages and behaviour
 * hooks in a fixed order, and carries out queued destroys near its end. Objects enter through
 * CreateObject, Instantiate or MakeLive, which set the active flags and then call Wake; this
 * registers a behaviour for its hooks and queues its Start. Destroying runs that path backwards:
 * disable, stop routines, unregister, OnDestroy, then free. Callbacks may create, disable or
 * destroy nearly anything, so loops here copy lists into weak handles, walk by index, or leave
 * null slots to be compacted later.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/type_registry.h"

namespace engine {

World::World(const TypeRegistry& types, std::uint32_t seed)
    : types_(types), time_(log_), random_(seed), app_(log_), scenes_(*this) {}

// Scenes go first, so OnDestroy callbacks still find the services in place. Routine frames that
// survive this are destroyed next, and services are popped from the back so that a later one goes
// while the earlier ones still exist.
World::~World() {
    tearingDown_ = true;
    scenes_.DestroyAll();
    for (auto& e : routines_)
        if (e->root) { e->root.destroy(); e->root = {}; }
    routines_.clear();
    while (!services_.empty()) services_.pop_back();
}

void World::Hook(Stage stage, Service& service, int order) {
    // A service made while a stage runs joins after that stage, so no hook runs twice.
    if (runningStages_ > 0) {
        deferredHooks_.push_back({stage, {order, &service}});
        return;
    }
    auto& v = stageHooks_[int(stage)];
    v.push_back({order, &service});
    // The stable sort keeps registration order among equal orders: hooks added with orders 10, 0,
    // 10 run as 0, first 10, second 10.
    std::stable_sort(v.begin(), v.end(), [](const StageHook& a, const StageHook& b) { return a.order < b.order; });
}

void World::RunStage(Stage s) {
    // A count rather than a flag, because a service may run another stage from its hook; deferred
    // hooks are added when the outermost stage ends, since sorting a list during its walk would
    // skip or repeat services.
    ++runningStages_;
    auto& hooks = stageHooks_[int(s)];
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i].service->OnStage(s);
    if (--runningStages_ == 0 && !deferredHooks_.empty()) {
        // The list is moved out first; the count is zero by now, so Hook inserts these directly
        // instead of deferring them again.
        auto pending = std::move(deferredHooks_);
        deferredHooks_.clear();
        for (auto& [stage, h] : pending) Hook(stage, *h.service, h.order);
    }
}

void World::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::Step(float dt) {
    // A negative step counts as zero, so the clocks do not run backwards.
    if (dt < 0) dt = 0;
    Time& t = time_;
    ++t.frameCount_;
    log_.SetFrame(t.frameCount_);
    t.unscaledDeltaTime_ = dt;
    t.realtime_ += dt;
    t.unscaledTime_ += dt;
    // The cap applies before the scale: with dt 0.5, a maximum of 0.1 and a scale of 2, game time
    // moves 0.2 while the unscaled clocks move the full 0.5.
    t.deltaTime_ = std::min(dt, t.maximumDeltaTime_) * t.timeScale_;
    t.time_ += t.deltaTime_;

    RunStage(Stage::Input);
    RunStage(Stage::UIEvents);
    // Dispatch skips behaviours that have not started, so starts run here to let new ones take
    // part in this frame's fixed steps.
    RunPendingStarts();

    t.fixedAccumulator_ += t.deltaTime_;
    // Game time is paid out in whole fixed steps and the rest is carried over: 0.05 with a fixed
    // delta of 0.02 gives two steps and leaves 0.01. The small tolerance keeps rounding from
    // delaying a step that is due, and the test for a positive delta prevents an endless loop.
    while (t.fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime_ && t.fixedDeltaTime_ > 0) {
        t.fixedAccumulator_ -= t.fixedDeltaTime_;
        t.fixedTime_ += t.fixedDeltaTime_;
        t.inFixedStep_ = true;
        // Counted before the routines resume, because ResumeRoutines compares this number with the
        // step at which a wait was noted.
        ++fixedStepCount_;
        Dispatch(2, &Behaviour::FixedUpdate);
        RunStage(Stage::PhysicsStep);
        ResumeRoutines(true);
        t.inFixedStep_ = false;
    }
    // The tolerance above can take a step slightly early and leave a tiny negative remainder.
    if (t.fixedAccumulator_ < 0) t.fixedAccumulator_ = 0;

    // Behaviours enabled during the fixed steps get their Start before this frame's Update.
    RunPendingStarts();
    Dispatch(0, &Behaviour::Update);
    ResumeRoutines(false);
    RunStage(Stage::Animate);
    Dispatch(1, &Behaviour::LateUpdate);
    RunStage(Stage::CameraBrain);
    RunStage(Stage::Render);

    // Walked by index because OnDestroy may queue more objects, which are then destroyed in this
    // same pass. A handle is empty when its object has already gone.
    for (size_t i = 0; i < pendingDestroys_.size(); ++i)
        if (Object* o = pendingDestroys_[i].get()) DestroyImmediate(o);
    pendingDestroys_.clear();

    scenes_.CompletePending();
    RunStage(Stage::EndOfFrame);
    if (settings_.dirty()) settings_.Save(&log_);
}

// ---- lifecycle ----

void World::OnAttached(Component& c) {
    // On an inactive object the component stays asleep until Activate or MakeLive reaches it.
    if (c.gameObject().activeInHierarchy()) Wake(c);
}

void World::Wake(Component& c) {
    if (c.awakened_ || c.destroying_) return;
    // Set before Awake runs, so a nested activation cannot call Awake a second time. Components
    // that are not behaviours need nothing beyond this flag.
    c.awakened_ = true;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    Register(*b);
    Ref<Behaviour> guard(b);
    b->Awake();
    // Awake may destroy the behaviour or switch its object off. In the second case OnEnable waits
    // for the next activation, which sees awakened_ and goes straight to UpdateEnableState.
    if (!guard || !b->gameObject().activeInHierarchy()) return;
    UpdateEnableState(*b);
}

// Compares the state the behaviour should have with the one last reported, so OnEnable and
// OnDisable alternate however often this is called.
void World::UpdateEnableState(Behaviour& b) {
    const bool want = b.awakened_ && !b.destroying_ && b.enabled_ && b.gameObject().activeInHierarchy_;
    if (want == b.enableState_) return;
    // Stored before the callback, so a callback that toggles the behaviour again compares against
    // the current state.
    b.enableState_ = want;
    if (want) {
        // Queued ahead of OnEnable because the callback may destroy the behaviour, after which it
        // must not be touched.
        if (!b.started_) QueueStart(b);
        b.OnEnable();
    } else {
        b.OnDisable();
    }
}

void World::QueueStart(Behaviour& b) {
    // Switching a behaviour off and on again before its Start must not queue it twice.
    if (b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.emplace_back(&b);
}

void World::RunPendingStarts() {
    // Start may enable further behaviours; they join the end of this list and start in the same
    // call.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (!b) continue;
        // Cleared even when Start is then skipped: a behaviour disabled while waiting leaves the
        // queue, and its next enable can queue it again.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    pendingStarts_.clear();
}

// Bit k of hooks_ selects list k, which Step dispatches as 0 Update, 1 LateUpdate and 2
// FixedUpdate. A mask of 5 thus joins lists 0 and 2. A slot of zero or more means the behaviour is
// already listed.
void World::Register(Behaviour& b) {
    for (int k = 0; k < 3; ++k) {
        if (!(b.hooks_ & (1u << k)) || b.listSlot_[k] >= 0) continue;
        b.listSlot_[k] = int(lists_[k].size());
        lists_[k].push_back(&b);
    }
}

void World::Unregister(Behaviour& b) {
    for (int k = 0; k < 3; ++k) {
        if (b.listSlot_[k] < 0) continue;
        // The slot is emptied, not erased, so a running Dispatch keeps its position and the slots
        // stored in other behaviours stay right.
        lists_[k][size_t(b.listSlot_[k])] = nullptr;
        b.listSlot_[k] = -1;
        listDirty_[k] = true;
    }
}

// Closes the gaps while keeping the order and rewrites the stored slots: [A, null, C] becomes [A,
// C] and C moves from slot 2 to 1. It must not run while a list is being walked.
void World::Compact(int k) {
    auto& v = lists_[k];
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[i]->listSlot_[k] = int(out);
        v[out++] = v[i];
    }
    v.resize(out);
    listDirty_[k] = false;
}

void World::Dispatch(int k, void (Behaviour::*hook)()) {
    ++dispatching_;
    auto& v = lists_[k];
    // The length is fixed up front, so behaviours registered by a hook wait for the next dispatch.
    // Slots are still read afresh in the loop, since a hook may empty them or make the list grow.
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = v[i];
        if (b && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) (b->*hook)();
    }
    --dispatching_;
    // Waits for the outermost dispatch, as an outer loop may still be walking a list. A hook can
    // unregister behaviours from any list, so all three are checked.
    if (dispatching_ == 0)
        for (int j = 0; j < 3; ++j)
            if (listDirty_[j]) Compact(j);
}

namespace {
// Lists the subtree that is about to become active, parents first, stopping below an object whose
// own switch is off. It goes by activeSelf because the hierarchy flags are not set yet; the caller
// must know that the ancestors are active.
void CollectActivating(GameObject& o, std::vector<Ref<GameObject>>& out) {
    if (!o.activeSelf()) return;
    out.emplace_back(&o);
    for (const auto& c : o.children()) CollectActivating(*c, out);
}
// Goes by the hierarchy flag instead, so it finds what is active now even if the root's own switch
// has already been turned off.
void CollectActive(GameObject& o, std::vector<Ref<GameObject>>& out) {
    if (!o.activeInHierarchy()) return;
    out.emplace_back(&o);
    for (const auto& c : o.children()) CollectActive(*c, out);
}
}  // namespace

void World::Activate(GameObject& root) {
    std::vector<Ref<GameObject>> order;
    CollectActivating(root, order);
    // Flags first, so finds during Awake see the whole subtree.
    for (auto& r : order) r->activeInHierarchy_ = true;
    for (auto& r : order) {
        // An earlier Awake or OnEnable may have destroyed this object or switched it off.
        if (!r || !r->activeInHierarchy_ || r->destroying_) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : r->components_) comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c || !r->activeInHierarchy_) break;
            // On a second activation Awake is not repeated; just the enable state is brought up to
            // date.
            if (!c->awakened_) Wake(*c);
            else if (auto* b = dynamic_cast<Behaviour*>(c.get())) UpdateEnableState(*b);
        }
    }
}

void World::Deactivate(GameObject& root) {
    std::vector<Ref<GameObject>> order;
    CollectActive(root, order);
    // All flags drop before the first OnDisable, so callbacks see the whole subtree as inactive.
    for (auto& r : order) r->activeInHierarchy_ = false;
    for (auto& r : order) {
        if (!r) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : r->components_) comps.emplace_back(c.get());
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            UpdateEnableState(*b);
            if (!c) continue;  // its OnDisable destroyed it (or its object)
            // UpdateEnableState leaves routines alone, so disabling just the behaviour keeps them
            // going while deactivating its object ends them for good.
            if (b->routineCount_ > 0) StopRoutines(*b);
        }
    }
}

// Works like Activate, but flags the objects of every root before the first Awake, so one root's
// Awake can find active objects under another. live_ is set first so that objects created in this
// scene by those callbacks activate at once.
void World::MakeLive(Scene& scene) {
    scene.live_ = true;
    std::vector<Ref<GameObject>> order;
    for (const auto& r : scene.roots_) CollectActivating(*r, order);
    for (auto& r : order) r->activeInHierarchy_ = true;
    for (auto& r : order) {
        if (!r || !r->activeInHierarchy_ || r->destroying_) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : r->components_) comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c || !r->activeInHierarchy_) break;
            if (!c->awakened_) Wake(*c);
            else if (auto* b = dynamic_cast<Behaviour*>(c.get())) UpdateEnableState(*b);
        }
    }
}

// ---- objects ----

GameObject& World::CreateObject(std::string name) {
    Scene& s = scenes_.active();
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    raw->scene_ = &s;
    s.roots_.push_back(std::move(go));
    // In a scene that is not live yet the object stays inactive until MakeLive.
    if (s.live_) Activate(*raw);
    return *raw;
}

void World::DontDestroyOnLoad(GameObject& go) {
    if (go.parent()) {
        log_.Warning("DontDestroyOnLoad only works for root objects: " + go.path());
        return;
    }
    Scene& p = scenes_.persistent();
    if (go.scene() == &p) return;
    go.SetParentInternal(nullptr, &p);
}

// Puts the work off until after rendering in Step. The handle is weak, so an object queued twice
// or destroyed earlier is skipped.
void World::Destroy(Object* o) {
    if (o) pendingDestroys_.emplace_back(o);
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
    else if (auto* t = dynamic_cast<Transform*>(o)) log_.Error("A transform cannot be destroyed: " + t->gameObject().path());
    else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
}

// Runs the farewell callbacks for a whole subtree without freeing it; DestroyNow does that
// afterwards. OnDisable goes out to the whole active part before the first OnDestroy.
void World::TearDown(GameObject& go) {
    std::vector<Ref<GameObject>> all;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.emplace_back(o);
        // Marking the whole tree before any callback makes a nested destroy of a descendant return
        // at once and hides the tree from ForEachObject.
        o->destroying_ = true;
        // Pushed in reverse so that children come off the stack in their own order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    if (go.activeInHierarchy_) Deactivate(go);
    for (auto& r : all) {
        if (!r) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : r->components_) comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c) continue;
            c->destroying_ = true;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            if (b->routineCount_ > 0) StopRoutines(*b);
            Unregister(*b);
            // A behaviour that was never woken gets no OnDestroy.
            if (b->awakened_) b->OnDestroy();
        }
    }
}

void World::DestroyNow(GameObject& go) {
    if (go.destroying_) return;
    Ref<GameObject> self(&go);
    TearDown(go);
    if (!self) return;
    auto& from = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    // From the back: unloading a scene destroys its roots last first, so each is found at once
    // and erased without moving the others (a scene of many roots unloads in linear time).
    for (auto it = from.end(); it != from.begin();) {
        --it;
        if (it->get() == &go) {
            // Taken out of the list before it is freed, so destructors do not run while the list
            // is being changed.
            auto owned = std::move(*it);
            from.erase(it);
            owned.reset();
            return;
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    Ref<Component> self(&c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->enableState_) {
            b->enableState_ = false;
            b->OnDisable();
            // UpdateEnableState is bypassed here: the state is cleared by hand and OnDisable
            // called directly.
            if (!self) return;  // its OnDisable destroyed its object
        }
        if (b->routineCount_ > 0) StopRoutines(*b);
        Unregister(*b);
        if (b->awakened_) b->OnDestroy();
    }
    if (!self) return;
    auto& comps = c.gameObject_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            auto owned = std::move(*it);
            comps.erase(it);
            return;
        }
}

// Copies in two passes: first the tree of objects and components, noting each original and its
// copy in remap, then the registered fields. A reference to something inside the original thus
// leads to its copy, while one to an outside object keeps its target. No callback runs until the
// finished tree is attached.
GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    RefRemap remap;
    remap.types = &types_;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<std::unique_ptr<GameObject>(const GameObject&)> clone = [&](const GameObject& src) {
        auto copy = std::make_unique<GameObject>(*this, src.name());
        copy->tag_ = src.tag_;
        copy->layer_ = src.layer_;
        copy->activeSelf_ = src.activeSelf_;
        Transform& t = copy->transform();
        t.SetLocalPosition(src.transform().localPosition());
        t.SetLocalRotation(src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
        remap.map[&src] = copy.get();
        remap.map[&src.transform()] = &t;
        for (const auto& c : src.components_) {
            // The new object already has its own transform, whose values were copied above.
            if (c.get() == src.transform_ || c->destroying_) continue;
            const TypeInfo* ti = c->type_;
            if (!ti || !ti->create) {
                log_.Warning("Instantiate: component " + c->typeName() + " of " + src.path() + " is not registered and was not copied");
                continue;
            }
            auto nc = ti->create();
            nc->gameObject_ = copy.get();
            nc->type_ = ti;
            nc->hooks_ = ti->hooks;
            // Written directly, not through a setter, so no enable callback runs on the half-built
            // copy.
            if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(nc.get())->enabled_ = sb->enabled_;
            remap.map[c.get()] = nc.get();
            pairs.emplace_back(c.get(), nc.get());
            copy->components_.push_back(std::move(nc));
        }
        for (const auto& ch : src.children_) {
            if (ch->destroying_) continue;
            auto cc = clone(*ch);
            cc->parent_ = copy.get();
            copy->children_.push_back(std::move(cc));
        }
        return copy;
    };
    auto root = clone(original);
    // Needs the finished map, since a field may refer to a component cloned later than its owner.
    for (auto& pair : pairs) {
        const Component* src = pair.first;
        Component* dst = pair.second;
        dst->type_->ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
            if (f.readOnly) return;
            // Field accessors expect the address of the type that declares the field, so a base
            // type's field is reached through the base's upcast. The const_cast is there because
            // upcast takes a mutable object; the source is passed on as const.
            f.copy(owner.upcast(const_cast<Component&>(*src)), owner.upcast(*dst), remap);
        });
    }
    root->name_ = original.name() + "(Clone)";
    GameObject* raw = root.get();
    Scene* scene = parent ? parent->gameObject().scene() : &scenes_.active();
    std::vector<GameObject*> stack{raw};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    if (parent) {
        raw->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(root));
    } else {
        scene->roots_.push_back(std::move(root));
    }
    // A clone whose own switch is on still stays asleep under an inactive parent or in a scene
    // that is not live.
    const bool active = raw->activeSelf_ && (raw->parent_ ? raw->parent_->activeInHierarchy_ : scene->live_);
    if (active) Activate(*raw);
    return raw;
}

// ---- finds ----

bool World::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    std::function<bool(GameObject&)> visit = [&](GameObject& o) {
        if (o.destroying_) return true;
        if (!includeInactive && !o.activeInHierarchy_) return true;
        if (!fn(o)) return false;
        for (size_t i = 0; i < o.children_.size(); ++i)
            if (!visit(*o.children_[i])) return false;
        return true;
    };
    for (const auto& s : scenes_.loaded())
        for (size_t i = 0; i < s->roots_.size(); ++i)
            if (!visit(*s->roots_[i])) return false;
    return true;
}

Component* World::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    ForEachObject([&](GameObject& go) {
        found = go.GetComponent(type);
        return found == nullptr;
    }, includeInactive);
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (go.CompareTag(tag)) found = &go;
        return found == nullptr;
    }, false);
    return found;
}

// Takes "scene:root/child/leaf" with the scene optional: "Harbor:Dock/Crate/Lid" looks in Harbor
// for a root Dock and asks it for "Crate/Lid". Unlike FindWithTag, it does not require the root to
// be active.
GameObject* World::FindPath(std::string_view path) const {
    std::string_view sceneName;
    if (size_t colon = path.find(':'); colon != std::string_view::npos) {
        sceneName = path.substr(0, colon);
        path = path.substr(colon + 1);
    }
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& s : scenes_.loaded()) {
        if (!sceneName.empty() && s->name() != sceneName) continue;
        for (const auto& r : s->roots_) {
            if (r->destroying_ || r->name() != rootName) continue;
            if (slash == std::string_view::npos) return r.get();
            // Roots may share a name, so a miss moves on to the next one.
            if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
        }
    }
    return nullptr;
}

// ---- triggers ----

void World::SendTrigger(GameObject& self, Collider& other, TriggerPhase phase) {
    if (!self.activeInHierarchy_ || self.destroying_) return;
    // Weak handles, since a callback may destroy any of them. The lists are kept between calls
    // (one per nesting depth, in a deque so deeper ones never move the outer ones), so a
    // trigger that stays touched costs no allocation per step.
    if (triggerDepth_ == triggerScratch_.size()) triggerScratch_.emplace_back();
    // The outermost call uses list 0; a callback that sends another trigger gets list 1.
    std::vector<Ref<Component>>& comps = triggerScratch_[triggerDepth_++];
    struct Release {
        std::vector<Ref<Component>>& list;
        size_t& depth;
        // Done in a destructor so that the depth is restored even when a callback throws.
        ~Release() { list.clear(); --depth; }
    } release{comps, triggerDepth_};
    for (const auto& c : self.components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // enabled_ is not tested, so a disabled behaviour on an active object receives triggers as
        // well.
        if (!b || !b->awakened_ || b->destroying_ || !self.activeInHierarchy_) continue;
        switch (phase) {
            case TriggerPhase::Enter: b->OnTriggerEnter(other); break;
            case TriggerPhase::Stay: b->OnTriggerStay(other); break;
            case TriggerPhase::Exit: b->OnTriggerExit(other); break;
        }
    }
}

// ---- routines ----

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
        log_.Warning("A routine cannot start on " + owner.gameObject().path() + ": the object is inactive");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    RoutineEntry* raw = e.get();
    raw->world = this;
    raw->owner = &owner;
    raw->id = ++nextRoutineId_;
    raw->root = routine.release();
    raw->root.promise().entry = raw;
    raw->leaf = raw->root;
    // Stored by pointer, so raw stays valid when the routine starts others and this vector grows.
    routines_.push_back(std::move(e));
    ++owner.routineCount_;
    const std::uint64_t id = raw->id;
    Resume(*raw);
    return {id};
}

void World::Resume(RoutineEntry& e) {
    // While this is set, StopRoutine and StopRoutines set cancelled instead of destroying a frame
    // that is still executing; the frame is then freed below, once control is back here.
    e.running = true;
    e.kind = WaitKind::None;
    e.leaf.resume();
    e.running = false;
    const bool finished = e.done || e.root.done();
    if (finished && e.root.promise().error) {
        try {
            std::rethrow_exception(e.root.promise().error);
        } catch (const std::exception& ex) {
            log_.Error(std::string("A routine failed: ") + ex.what());
        } catch (...) {
            log_.Error("A routine failed");
        }
    }
    if (finished || e.cancelled) {
        // The owner is already null if the routine was stopped while running, so its count is not
        // lowered twice.
        if (e.owner) { --e.owner->routineCount_; e.owner = nullptr; }
        e.root.destroy();
        // The entry stays in routines_ with an empty root until ResumeRoutines removes it, because
        // a loop over the list may be under way.
        e.root = {};
    }
}

void World::StopRoutines(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : routines_) {
        if (e->owner != &owner || !e->root) continue;
        --owner.routineCount_;
        e->owner = nullptr;
        if (e->running) {
            e->cancelled = true;
        } else {
            e->root.destroy();
            e->root = {};
        }
    }
}

void World::StopRoutine(RoutineHandle h) {
    for (auto& e : routines_) {
        if (e->id != h.id || !e->root) continue;
        if (e->owner) { --e->owner->routineCount_; e->owner = nullptr; }
        if (e->running) e->cancelled = true;
        else { e->root.destroy(); e->root = {}; }
        return;
    }
}

void World::ResumeRoutines(bool fixed) {
    // Routines started during this pass lie beyond n; they already ran to their first wait in
    // StartRoutine.
    const size_t n = routines_.size();
    const int frame = time_.frameCount_;
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (!e.root || e.running || e.cancelled) continue;
        bool ready = false;
        if (fixed) {
            // A wait noted at step 5 is ready from step 6.
            ready = e.kind == WaitKind::FixedStep && fixedStepCount_ > e.fixedStep;
        } else if (frame > e.frame) {
            switch (e.kind) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::GameSeconds: ready = time_.time_ + 1e-9 >= e.until; break;
                case WaitKind::RealSeconds: ready = time_.realtime_ + 1e-9 >= e.until; break;
                case WaitKind::Until: ready = !e.predicate || e.predicate(); break;
                default: break;
            }
        }
        // The root is tested again because the predicate may have stopped this very routine.
        if (ready && e.root) Resume(e);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->root; }),
                    routines_.end());
}

}  // namespace engine

namespace engine {
size_t World::routineCount() const {
    size_t n = 0;
    // Entries that have finished but are not yet erased hold no frame and are left out.
    for (const auto& e : routines_) n += e->root ? 1 : 0;
    return n;
}
}  // namespace engine
