/*
 * Decides whether each level can be finished by growing a set of facts about what the player could
 * do until nothing new turns up. A run starts from the objects the level switches on, then visits
 * the active ones round after round: props in reach are pressed or picked up, volumes entered, and
 * the events wired to them followed, which adds facts for the next round. The walkable area is
 * refreshed from those facts before each round. CheckLevels makes such a run per level, merges the
 * faults of all levels and reports what is left.
 */
#include "apps/darkhouse/gates.h"


#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <typeindex>
#include <unordered_set>

#include "apps/darkhouse/walkable_area.h"
#include "engine/core/event_list.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/ai/ai_character.h"
#include "game/ai/ai_manager.h"
#include "game/camera/camera_focus.h"
#include "game/camera/camera_manager.h"
#include "game/camera/timeline_controller.h"
#include "game/camera/timeline_events.h"
#include "game/events/custom_room_open.h"
#include "game/events/door_knock_blink.h"
#include "game/events/furniture_down.h"
#include "game/events/fuse_circuit.h"
#include "game/events/light_blink_trigger.h"
#include "game/events/light_off.h"
#include "game/events/phone_call.h"
#include "game/events/picture_down.h"
#include "game/events/player_detect_trigger.h"
#include "game/events/player_set_after_death.h"
#include "game/events/room_light_off.h"
#include "game/events/second_time_vessa_active.h"
#include "game/events/stool_down.h"
#include "game/events/vessa_active.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/chimpta_picked.h"
#include "game/interaction/crowbar_pick.h"
#include "game/interaction/cupboard_interact.h"
#include "game/interaction/door.h"
#include "game/interaction/drag_drop.h"
#include "game/interaction/drawer.h"
#include "game/interaction/gun_interact.h"
#include "game/interaction/interactables.h"
#include "game/interaction/key_interact.h"
#include "game/interaction/light_switch.h"
#include "game/interaction/lighter.h"
#include "game/interaction/phone_interact.h"
#include "game/interaction/pick.h"
#include "game/interaction/pickables.h"
#include "game/interaction/safe_locker.h"
#include "game/interaction/locker_combination.h"
#include "game/interaction/screw_driver_pick.h"
#include "game/interaction/shoot_vessa.h"
#include "game/interaction/tea_maker.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"
#include "game/level/activity.h"
#include "game/level/activity_manager.h"
#include "game/level/environment_scene_load_manager.h"
#include "game/util/delay_task_triggers.h"
#include "game/util/event_triggers.h"
#include "game/util/trigger_events.h"

namespace darkhouse {

namespace {

using engine::GameObject;
using engine::Vec3;
using levels::Box;
using levels::ColliderBounds;
using levels::Visit;
using levels::VisitScene;

// Scenes are searched in the order given, so with the gameplay scene first its component wins over
// one in the environment. Returns null when no scene has one.
template <class T> T* FindFirst(const std::vector<const engine::Scene*>& scenes) {
    T* found = nullptr;
    for (const engine::Scene* s : scenes)
        VisitScene(*s, [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
        });
    return found;
}

// A level's reachable facts. Every set only grows.
struct Facts {
    std::unordered_set<const GameObject*> active;             // activeSelf can be true
    std::unordered_set<const engine::Behaviour*> enabled;     // enabled can be true
    std::unordered_set<const game::interactables*> usable;    // canInteract can be true
    std::unordered_set<const game::interactables*> reusable;  // made usable again by some event
    std::unordered_set<const game::interactables*> pressed;   // pressed at least once
    std::unordered_set<const game::Pickables*> picked;
    std::unordered_set<const game::Door*> unlocked, opened;
    std::unordered_set<const game::FuseCircuit*> detected, pictureArmed;
    std::unordered_set<const game::Drag_Drop*> dragOn;
    std::unordered_set<const void*> played;                   // directors played
    std::unordered_set<const engine::Collider*> entered;      // volumes the player got into
    std::unordered_set<const engine::Collider*> switchedOff;  // colliders that can go off
    std::set<const engine::WiredCall*> countAi;
    std::set<std::string> flags;
    bool completed = false;
    // The sets never shrink during the rounds, so an equal total means an equal content. A new
    // kind of fact must be added to this sum, or a round that finds only that kind would look like
    // the last one.
    size_t size() const {
        return active.size() + enabled.size() + usable.size() + reusable.size() + pressed.size() + picked.size() +
               unlocked.size() + opened.size() + detected.size() + pictureArmed.size() + dragOn.size() + played.size() +
               entered.size() + switchedOff.size() + countAi.size() + flags.size() + (completed ? 1 : 0);
    }
};

// A character controller is itself a collider, so it is passed over here and a character is not
// taken for a trigger volume. The enabled state is left to the callers, which treat a switched-off
// trigger as one that may yet be armed.
const engine::Collider* TriggerCollider(const GameObject& go) {
    for (const engine::Collider* c : go.GetComponents<engine::Collider>())
        if (c->isTrigger && !dynamic_cast<const engine::CharacterController*>(c)) return c;
    return nullptr;
}

// Whether `go` carries a component that acts when the player enters or leaves its volume.
bool IsVolume(const GameObject& go) {
    if (!TriggerCollider(go)) return false;
    return go.GetComponent<game::TriggerEvents>() || go.GetComponent<game::VessaActive>() ||
           go.GetComponent<game::PlayerDetectTrigger>() || go.GetComponent<game::SecondTimeVessaActive>() ||
           go.GetComponent<game::DoorKnockBlink>() || go.GetComponent<game::FurnitureDown>() ||
           go.GetComponent<game::StoolDown>() || go.GetComponent<game::PhoneCall>() ||
           go.GetComponent<game::LightOff>() || go.GetComponent<game::RoomLightOff>() ||
           go.GetComponent<game::CustomRoomOpen>() || go.GetComponent<game::LightBlinkTrigger>() ||
           go.GetComponent<game::PictureDown>();
}

bool PlayerTagged(const game::TriggerEvents& t) {
    return std::find(t.TriggerTags.begin(), t.TriggerTags.end(), "Player") != t.TriggerTags.end();
}

// One level's run. It is optimistic: an event that switches something off is ignored and a fact
// once gained stays, so "cannot be reached" holds for any order of play within this model. The
// price is that the facts do not tell which of two things came first; a question of order needs a
// second run with `forbid`.
class LevelRun {
public:
    LevelRun(engine::World& world, std::vector<const engine::Scene*> scenes, game::ActivityManager& manager,
             const game::ActivityData& level)
        : world_(world), scenes_(std::move(scenes)), manager_(manager), level_(level), area_(world, scenes_) {
        pick_ = FindFirst<game::Pick>(scenes_);
        gm_ = FindFirst<game::GameManager>(scenes_);
        ui_ = FindFirst<game::UIManager>(scenes_);
        ai_ = FindFirst<game::AiManager>(scenes_);
        for (const engine::Scene* s : scenes_)
            VisitScene(*s, [&](GameObject& go) {
                objects_.push_back(&go);
                // `emplace` keeps the first object of a path, so when two objects share one,
                // references resolve to the one visited first.
                byPath_.emplace(go.path(), &go);
            });
    }

    // Runs to the fixed point. `forbid`: a door whose key path the player never takes.
    void Run(const game::VessaRoomsDoor* forbid = nullptr) {
        forbid_ = forbid;
        Start();
        size_t before = 0;
        // The facts are finite, so the loop ends by itself; the count is a backstop. With 40 facts
        // after one round, 43 after the next and 43 again after the third, the third ends it.
        for (int round = 0; round < 1000; ++round) {
            // Comes before the steps so that doors opened and colliders switched off in the last
            // round already widen the ground in this one. Since such a fact also changes the
            // total, a further round is sure to follow and use it.
            area_.Update(f_.opened, f_.switchedOff);
            for (GameObject* go : objects_)
                if (ActiveH(*go)) Step(*go);
            const size_t now = f_.size();
            if (now == before) break;
            before = now;
        }
    }

    const Facts& facts() const { return f_; }
    game::Pick* pick() const { return pick_; }
    // An object counts only when its whole chain of parents does. Activating a child under an
    // inactive parent is recorded at once but takes effect only when the parent's own fact
    // arrives.
    bool ActiveH(const GameObject& go) const {
        for (const GameObject* o = &go; o; o = o->parent())
            if (!f_.active.count(o)) return false;
        return true;
    }
    // The same climb over the snapshot taken in Start, which later activations do not touch.
    bool ActiveAtStart(const GameObject& go) const {
        for (const GameObject* o = &go; o; o = o->parent())
            if (!start_.count(o)) return false;
        return true;
    }
    // The scene's own value or a fact is enough. Usable follows the same rule for interactables.
    bool Enabled(const engine::Behaviour& b) const { return b.enabled() || f_.enabled.count(&b); }
    bool Usable(const game::interactables& i) const { return i.canInteract || f_.usable.count(&i); }
    // The bounds of what Pick's sweep can hit of a prop: an interactable is offered only for a
    // hit on its own object's colliders, an item also for one on its parts. Empty when nothing.
    Box PropBounds(const GameObject& go) const {
        const bool item = go.GetComponent<game::Pickables>() != nullptr;
        Box b;
        Visit(go, [&](GameObject& o) {
            if (!ActiveH(o) || (!item && &o != &go)) return;
            // Triggers are left out, so a prop whose only colliders are triggers gets an empty box
            // and is later reported as undetectable. Without a Pick in the scenes the layer test
            // is dropped.
            for (const engine::Collider* c : o.GetComponents<engine::Collider>())
                if (Enabled(*c) && !c->isTrigger && (!pick_ || pick_->detectLayer.Contains(o.layer())))
                    b.Add(ColliderBounds(*c));
        });
        return b;
    }
    bool navBuilt() const { return area_.built(); }

private:
    void Start() {
        // Clears the facts of any earlier run. The order below matters: file state first, then the
        // level's selection, then the snapshot, and only then the events.
        f_ = Facts();
        for (GameObject* go : objects_)
            if (go->activeSelf()) f_.active.insert(go);
        // The manager's selection: every activity off, the chosen one on, its lists, its events.
        for (const auto& row : manager_.Activities)
            if (row.Activity) f_.active.erase(&row.Activity->gameObject());
        // Done after the activities are switched off, so an environment object survives even if it
        // is listed among them.
        if (manager_.Env) f_.active.insert(manager_.Env.get());
        if (auto* env = FindFirst<game::EnvironmentSceneLoadManager>(scenes_); env && env->Env)
            f_.active.insert(env->Env.get());
        game::Activity& a = *level_.Activity;
        f_.active.insert(&a.gameObject());
        for (const auto& o : a.EnableObjects)
            if (o) f_.active.insert(o.get());
        // Runs after the enable list, so an object on both lists starts inactive.
        for (const auto& o : a.DisableObjects)
            if (o) f_.active.erase(o.get());
        // Taken before `onInit` fires: what that event activates is a fact of the run but not part
        // of the starting state handed to the walkable area.
        start_ = f_.active;
        if (pick_) {
            if (pick_->LighterPick) f_.flags.insert("LighterPick");
            if (pick_->KeyPicked) f_.flags.insert("KeyPicked");
            if (pick_->Chimtapicked) f_.flags.insert("Chimtapicked");
            if (pick_->ScrewDriverPicked) f_.flags.insert("ScrewDriverPicked");
            if (pick_->CrowbarPicked) f_.flags.insert("CrowbarPicked");
        }
        // The flags the scene already grants are in place by now, so whatever this event leads to
        // can count on them.
        Fire(a.onInit);
        levels::PlayerBody body;
        // The level's own start position wins; without one the player stands where the scene puts
        // Pick, and without a Pick at the origin.
        body.start = a.playerInitPosition ? a.playerInitPosition->position()
                                          : (pick_ ? pick_->transform().position() : Vec3(0));
        if (pick_) {
            // Pick sweeps a ball, whose front edge gets one radius further than its centre: a
            // distance of 2 m with a radius of 0.25 m reaches 2.25 m.
            body.reach = pick_->detectDistance + pick_->detectRadius;
            body.sweepRadius = pick_->detectRadius;
            body.obstacles = pick_->obstacleLayer;
            body.props = pick_->detectLayer;
            const GameObject& player = pick_->gameObject();
            float feet = player.transform().position().y;
            if (auto* cc = player.GetComponent<engine::CharacterController>()) {
                // The capsule is centred on `center`, so its lowest point is half a height below.
                // An object at y = 1 with a centre of 0 and a height of 1.8 has its feet at 0.1.
                // The eye height below is measured from this level, not from the object's origin.
                feet += cc->center->y - float(cc->height) * 0.5f;
                body.radius = cc->radius;
                body.height = cc->height;
            }
            // The eye: the main camera when it rides on the player, else the camera rig's follow
            // target on the player (a rig follows the pivot at run time), else a standing eye.
            auto onPlayer = [&player](const engine::Transform* t) {
                for (const GameObject* o = t ? &t->gameObject() : nullptr; o; o = o->parent())
                    if (o == &player) return true;
                return false;
            };
            const game::CameraManager* rig = FindFirst<game::CameraManager>(scenes_);
            // When neither this camera nor the follow target hangs under the player, `eyeHeight`
            // keeps the default of PlayerBody.
            if (pick_->mainCamera && onPlayer(&pick_->mainCamera->transform()))
                body.eyeHeight = pick_->mainCamera->transform().position().y - feet;
            else if (rig && rig->FollowTarget && onPlayer(rig->FollowTarget.get()))
                body.eyeHeight = rig->FollowTarget->position().y - feet;
        }
        area_.Reset([this](const GameObject& go) { return ActiveAtStart(go); }, body);
    }

    // ---- what the player and the wiring can do ----

    // Fields that scene data sets but code keeps private, read back through the type registry.
    engine::json FieldJson(const engine::Component& c, const std::string& name) const {
        // Looks up the dynamic type, since the caller may hold only a base reference. The field
        // may be declared in a base class, so the pointer is first moved to that owner with
        // `upcast` before the field is read. Any missing piece gives a JSON null, which callers
        // must allow for.
        const engine::TypeInfo* type = world_.types().find(std::type_index(typeid(c)));
        const engine::TypeInfo* owner = nullptr;
        const engine::FieldInfo* field = type ? type->FindField(name, &owner) : nullptr;
        if (!field || !owner || !owner->upcast) return nullptr;
        return field->write(owner->upcast(const_cast<engine::Component&>(c)), world_.types());
    }
    GameObject* FieldRef(const engine::Component& c, const std::string& name) const {
        const engine::json j = FieldJson(c, name);
        // An object reference is written as an object with a "ref" path. An unset reference,
        // another shape or a path that is in none of the scenes all give null.
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return nullptr;
        auto it = byPath_.find(j["ref"].get<std::string>());
        return it == byPath_.end() ? nullptr : it->second;
    }

    void Activate(const GameObject* go) {
        if (go) f_.active.insert(go);
    }
    // The two sets have different uses: `usable` permits a press, while `reusable` tells Press
    // that a further press may count as a second one. Null is accepted, so callers can pass
    // optional references and failed casts straight in.
    void MakeUsable(const game::interactables* i) {
        if (!i) return;
        f_.usable.insert(i);
        f_.reusable.insert(i);
    }
    void Flag(const char* name) { f_.flags.insert(name); }
    bool Has(const char* name) const { return f_.flags.count(name) != 0; }

    // Runs once per round for each active object, repeating everything it did before. That is
    // harmless because facts are sets and a director plays once, and it is needed because an event
    // or press that gave nothing earlier may give something after a new flag.
    void Step(GameObject& go) {
        // Coming alive.
        for (auto* e : go.GetComponents<game::EventTriggers>())
            if (Enabled(*e)) {
                Fire(e->OnAwakeEvent);
                Fire(e->OnEnableEvent);
                Fire(e->OnStartEvent);
            }
        // With `CustomeDelay` set the event does not start by itself; it then fires only through a
        // wired DelayTask call.
        for (auto* d : go.GetComponents<game::DelayTaskTriggers>())
            if (Enabled(*d) && !d->CustomeDelay) Fire(d->DelayEvent);
        // Both ends of the timeline are taken as reached as soon as the component is active and
        // enabled, with no wait for a director to be played.
        for (auto* t : go.GetComponents<game::TimelineEvents>())
            if (Enabled(*t)) {
                for (const auto& o : t->objectstoEnable) Activate(o.get());
                Fire(t->OnTimelineStart);
                Fire(t->OnTimelineEnd);
            }
        for (auto* d : go.GetComponents<engine::PlayableDirector>())
            if (Enabled(*d) && d->playOnAwake) PlayDirector(d);
        for (auto* b : go.GetComponents<engine::Button>())
            if (Enabled(*b)) Fire(b->onClick);
        // She is about: she can catch the player.
        for (auto* ai : go.GetComponents<game::AiCharacter>())
            if (Enabled(*ai) && ai->KilledTimeline) Play(ai->KilledTimeline.get());

        // Props in reach.
        const bool propHere = go.GetComponent<game::interactables>() || go.GetComponent<game::Pickables>();
        // The object must carry one of the two components itself. Its bounds may be empty, for
        // example while its collider is off, and are computed afresh as colliders can be enabled
        // during the run.
        if (propHere && area_.InReach(go, PropBounds(go))) {
            for (auto* i : go.GetComponents<game::interactables>())
                if (Enabled(*i) && Usable(*i)) Press(*i);
            // Looks upwards so that an interactable on a part of an item also gives the item. The
            // parent has to be active and enabled in its own right.
            if (auto* p = go.GetComponentInParent<game::Pickables>(); p && ActiveH(p->gameObject()) && Enabled(*p))
                PickUp(*p);
        }

        // Volumes.
        const engine::Collider* trigger = TriggerCollider(go);
        if (trigger && Enabled(*trigger) && IsVolume(go)) {
            // Enter is called even when the player cannot get in, because a volume may be waiting
            // for an object with another tag.
            const bool player = area_.CanEnter(ColliderBounds(*trigger));
            if (player) f_.entered.insert(trigger);
            Enter(go, player);
        }
    }

    void Press(game::interactables& i) {
        // Must be read before the insert below, or the very first press of a reusable prop would
        // already pass for a repeated one.
        const bool again = f_.pressed.count(&i) && f_.reusable.count(&i);
        f_.pressed.insert(&i);
        // The special doors and the cupboard are doors too, so they have to be tested before the
        // plain Door branch, which would otherwise take them and skip their conditions.
        if (auto* d = dynamic_cast<game::VessaRoomsDoor*>(&i)) {
            if (!d->Islocked || f_.unlocked.count(d)) {
                // `forbid_` bars only the key path. A forbidden door can still be unlocked by a
                // volume and then opens here like any other.
                DoorPress(*d);
            } else if (Has("KeyPicked") && d != forbid_) {
                // The key path; refused for good once the crowbar has been picked up (checked apart).
                Play(d->RoomOpenTimeline.get());
                // Only the lock is recorded. Unless the timeline itself moves the door, it opens
                // on the next round's press, which finds it in `unlocked`.
                f_.unlocked.insert(d);
            }
        } else if (auto* w = dynamic_cast<game::WashroomDoor*>(&i)) {
            // In an early round without the crowbar the press activates `ActiveObject`; once the
            // flag is there, a later round takes the other branch. DoorPress still applies the
            // lock, so a locked door also needs an unlocking fact.
            if (Has("CrowbarPicked")) {
                Play(w->RoomOpenTimeline.get());
                DoorPress(*w);
            } else {
                Activate(w->ActiveObject.get());
            }
        } else if (auto* c = dynamic_cast<game::CupboardInteract*>(&i)) {
            if (Has("ScrewDriverPicked")) {
                f_.opened.insert(c);  // its cutscene opens it: what is inside comes in sight
                Play(c->controller.get());
                Fire(c->CompleteEvent);
            }
        } else if (auto* door = dynamic_cast<game::Door*>(&i)) {
            DoorPress(*door);
        } else if (auto* dr = dynamic_cast<game::Drawer*>(&i)) {
            Fire(dr->CompleteEvent);
        } else if (auto* s = dynamic_cast<game::LightSwitch*>(&i)) {
            if (s->IsWashroomTrigger) {
                // A field that cannot be read comes back as null, which differs from false, so the
                // switch is then treated as not yet pressed.
                const bool first = FieldJson(*s, "CanTriggerActive") != engine::json(false);
                if (first) Activate(s->WashroomTrigger.get());
                // Takes two presses in the usual case. In one round the press activates only
                // `WashroomTrigger`; if some event then makes the switch usable again, the next
                // round finds it in both `pressed` and `reusable` and goes on to `BlinkTrigger`. A
                // switch saved with the field false starts at this second stage.
                if (again || !first) {
                    Activate(s->BlinkTrigger.get());
                    if (s->CanEventCall) Fire(s->CompleteEvent);
                }
            } else if (s->CanEventCall) {
                Fire(s->CompleteEvent);
            }
        } else if (auto* k = dynamic_cast<game::KeyInteract*>(&i)) {
            if (Has("Chimtapicked")) {
                Play(k->KeypickTimeline.get());
                Flag("KeyPicked");
            }
        } else if (auto* safe = dynamic_cast<game::SafeLocker*>(&i)) {
            // The dial's puzzle (its combination is checked apart) swings the door open and
            // switches the body's collider off: what lies inside comes within the sweep's reach.
            for (const GameObject* o : objects_)
                if (auto* lock = o->GetComponent<game::LockerCombination>(); lock && lock->LockerDoor)
                    if (lock->LockerDoor->gameObject().GetComponentInParent<game::SafeLocker>() == safe)
                        if (auto* box = lock->LockerDoor->gameObject().GetComponentInParent<engine::BoxCollider>())
                            f_.switchedOff.insert(box);
        } else if (auto* t = dynamic_cast<game::TeaMaker*>(&i)) {
            Fire(t->CompleteEvent);
        } else if (auto* fuse = dynamic_cast<game::FuseCircuit*>(&i)) {
            // Either the scene allows the picture trigger from the start, or the player has been
            // in a StoolDown volume that refers to this fuse.
            const bool picture = fuse->CanActivePictureObj || f_.pictureArmed.count(fuse);
            if (picture) Activate(fuse->PicturObjectTrigger.get());
            if (fuse->Detected || f_.detected.count(fuse)) {
                if (!fuse->CanActivePictureObj) Activate(fuse->ActiveNextTrigger.get());
            }
            // Tests the scene's value and not the `detected` fact, since the player may have
            // pressed the fuse before being detected. Using the fact would lose the event whenever
            // the volume was visited first.
            if (!fuse->Detected) Fire(fuse->CompleteEvent);
        }
    }

    void DoorPress(game::Door& d) {
        // The event fires for a locked door as well; only the opening depends on the lock. What is
        // wired to a locked door's press is therefore followed even if the door never opens.
        if (d.CanEventPlay) Fire(d.CompleteEvent);
        if (!d.Islocked || f_.unlocked.count(&d)) f_.opened.insert(&d);
    }

    void PickUp(game::Pickables& p) {
        // Flags gained here are seen at once by objects later in the same round, and by earlier
        // ones in the next round.
        f_.picked.insert(&p);
        if (dynamic_cast<game::Lighter*>(&p)) Flag("LighterPick");
        if (dynamic_cast<game::ChimptaPicked*>(&p)) Flag("Chimtapicked");
        if (dynamic_cast<game::CrowbarPick*>(&p)) Flag("CrowbarPicked");
        if (dynamic_cast<game::ScrewDriverPick*>(&p)) Flag("ScrewDriverPicked");
        // Taking the gun changes more than a flag: the activated fire button is stepped like any
        // other object, and its click events can then carry the level on.
        if (dynamic_cast<game::GunInteract*>(&p)) {
            // The aiming view: the gun in hand, the fire button, and her, chasing.
            if (gm_) {
                Activate(gm_->Gun.get());
                Activate(gm_->AI_Vessa.get());
            }
            if (ui_ && ui_->FireBtn) Activate(&ui_->FireBtn->gameObject());
        }
        Fire(p.OnPick);
    }

    // A volume with the player (`player`) or something else of its tags in it.
    void Enter(GameObject& go, bool player) {
        for (auto* t : go.GetComponents<game::TriggerEvents>()) {
            if (!Enabled(*t)) continue;
            // A volume that lists "Player" is judged by the player alone, even when it has other
            // tags as well. Only one without that tag asks OtherTagged.
            if (PlayerTagged(*t) ? player : OtherTagged(*t)) {
                // Whatever gets in is assumed to stay and to leave again, so all three events are
                // followed together.
                Fire(t->OnTriggerEnterEvent);
                Fire(t->OnTriggerStayEvent);
                Fire(t->OnTriggerExitEvent);
            }
        }
        // TriggerEvents above is the only component here that something other than the player can
        // set off; the rest need the player inside.
        if (!player) return;
        if (auto* v = go.GetComponent<game::VessaActive>(); v && Enabled(*v)) {
            Activate(v->PlayerDetectTrigger.get());
            if (gm_) Activate(gm_->AI_Vessa.get());
        }
        if (auto* p = go.GetComponent<game::PlayerDetectTrigger>(); p && Enabled(*p)) {
            if (p->Fuse) {
                MakeUsable(p->Fuse.get());
                f_.detected.insert(p->Fuse.get());
            }
            // The door is unlocked but not opened. The player must still reach and press it before
            // the way through counts as free.
            if (p->OtherWashroomDoor)
                if (auto* d = p->OtherWashroomDoor->GetComponent<game::Door>()) f_.unlocked.insert(d);
            Activate(p->FurnitureDownTrigger.get());
        }
        if (auto* s = go.GetComponent<game::SecondTimeVessaActive>(); s && Enabled(*s)) {
            Activate(s->NextTrigger.get());
            if (gm_) Activate(gm_->AI_Vessa.get());
        }
        if (auto* k = go.GetComponent<game::DoorKnockBlink>(); k && Enabled(*k)) {
            if (k->DoorObject)
                if (auto* d = k->DoorObject->GetComponent<game::Door>()) f_.unlocked.insert(d);
            Activate(FieldRef(*k, "VessaActiveTrigger"));
            MakeUsable(k->Lightswitch.get());
            if (k->VessaRoomDoor) MakeUsable(k->VessaRoomDoor->GetComponent<game::VessaRoomsDoor>());
        }
        if (auto* fd = go.GetComponent<game::FurnitureDown>(); fd && Enabled(*fd)) Activate(fd->UnManageTable.get());
        if (auto* sd = go.GetComponent<game::StoolDown>(); sd && Enabled(*sd))
            if (GameObject* fuse = FieldRef(*sd, "Fuse"))
                if (auto* fc = fuse->GetComponent<game::FuseCircuit>()) f_.pictureArmed.insert(fc);
        if (auto* pc = go.GetComponent<game::PhoneCall>(); pc && Enabled(*pc)) MakeUsable(pc->Phone.get());
        // Nothing is lost when the player enters before having the lighter: the volume is visited
        // again each round and fires once the flag is there.
        if (auto* lo = go.GetComponent<game::LightOff>(); lo && Enabled(*lo) && Has("LighterPick")) Fire(lo->OnComplete);
        if (auto* r = go.GetComponent<game::RoomLightOff>(); r && Enabled(*r)) MakeUsable(r->LightObj.get());
        if (auto* c = go.GetComponent<game::CustomRoomOpen>(); c && Enabled(*c)) {
            if (c->DoorObj)
                if (auto* d = c->DoorObj->GetComponent<game::Door>()) {
                    // Both facts are needed: `opened` frees the way for the walkable area, and
                    // `unlocked` lets later presses pass the lock test.
                    f_.unlocked.insert(d);
                    f_.opened.insert(d);
                }
            if (c->IsLampLight) Activate(c->LampLight.get());
        }
    }

    // A volume that waits for something other than the player: something active carries one of
    // its tags (a dragged one only once it may be dragged).
    bool OtherTagged(const game::TriggerEvents& t) const {
        for (const GameObject* o : objects_) {
            if (!ActiveH(*o) || std::find(t.TriggerTags.begin(), t.TriggerTags.end(), o->tag()) == t.TriggerTags.end())
                continue;
            // A draggable object does not count until it may be dragged, by its own setting or
            // through a wired CanDrag call. An object without that component counts just by being
            // active.
            const auto* drag = o->GetComponent<game::Drag_Drop>();
            if (!drag || drag->canDrag || f_.dragOn.count(drag)) return true;
        }
        return false;
    }

    void Play(const game::TimelineController* c) {
        if (c && c->playableDirector) PlayDirector(c->playableDirector.get());
    }

    // The timeline manager switches the director's object on before it plays.
    void PlayDirector(const engine::PlayableDirector* d) {
        // The director is marked as played before any of its events fire. A timeline whose signals
        // lead back to itself would otherwise recurse without end.
        if (!d || !f_.played.insert(d).second) return;
        Activate(&d->gameObject());
        Fire(d->played);
        for (const auto& track : d->timeline.tracks) {
            auto* bound = dynamic_cast<GameObject*>(track.binding.get());
            // An activation track without clips never shows its object, so it adds nothing.
            if (track.type == engine::TrackType::Activation && bound && !track.clips.empty()) Activate(bound);
            // A track that moves an object with a Door on it is taken to open that door, whether
            // or not it is locked.
            if (track.type == engine::TrackType::Transform && bound)
                if (auto* door = bound->GetComponent<game::Door>()) f_.opened.insert(door);
            for (const auto& s : track.signals) Fire(s.event);
        }
        // The timeline is assumed to run to its end, so what is wired to its stopping follows in
        // the same call.
        Fire(d->stopped);
    }

    void Fire(const engine::EventList& list) {
        for (const engine::WiredCall& c : list.calls) Call(c);
    }

    // A dynamic argument is known only when the event is raised, so the optimistic reading is
    // true. A fixed argument must be a bool holding true; one of another type counts as false.
    static bool ArgTrue(const engine::WiredCall& c) {
        const bool* b = std::get_if<bool>(&c.arg);
        return c.dynamic || (b && *b);
    }

    // Translates a wired call into facts. Only operations that can bring the player further are
    // listed, and the rest fall through without effect, among them SetActive and SetEnabled with
    // false. An operation that can open new ground must get a branch here, or levels that depend
    // on it will be reported as never completing.
    void Call(const engine::WiredCall& c) {
        GameObject* target = c.target.get();
        if (!target || !c.component || !c.op) return;
        const std::string& op = c.op->name;
        if (c.component->isGameObject) {
            if (op == "SetActive" && ArgTrue(c)) Activate(target);
            return;
        }
        // Matched by the wired component type, so a target that no longer has such a component
        // makes the call a no-op.
        engine::Component* comp = target->GetComponent(*c.component);
        if (!comp) return;
        if (op == "SetEnabled" && ArgTrue(c)) {
            if (auto* b = dynamic_cast<engine::Behaviour*>(comp)) f_.enabled.insert(b);
        } else if (op == "Caninteract" && ArgTrue(c)) {
            MakeUsable(dynamic_cast<game::interactables*>(comp));
        } else if (op == "Play") {
            if (auto* t = dynamic_cast<game::TimelineController*>(comp)) Play(t);
            if (auto* d = dynamic_cast<engine::PlayableDirector*>(comp)) PlayDirector(d);
        } else if (op == "CustomDoorOpen" || op == "DoorOpen") {
            // A scripted opening ignores the lock, unlike DoorPress, and does not add the door to
            // `unlocked`.
            if (auto* d = dynamic_cast<game::Door*>(comp)) f_.opened.insert(d);
            if (auto* dr = dynamic_cast<game::Drawer*>(comp)) Fire(dr->CompleteEvent);
        } else if (op == "CompleteCurrentActivity" || op == "CompleteActivity") {
            f_.completed = true;
        } else if (op == "CountAi") {
            // Keyed by the address of the wired call, so one call fired in every round counts
            // once, while two separate calls count as two.
            f_.countAi.insert(&c);
            if (ai_) {
                // With `MaxAiCustomer` at 2, three different calls are needed, and they complete
                // the level only if `MaxAiCount` is at most 2. A negative `MaxAiCustomer` is read
                // as 0 and needs one call.
                const int needed = std::max(ai_->MaxAiCustomer, 0) + 1;
                if (std::max(ai_->MaxAiCustomer, 0) >= ai_->MaxAiCount && int(f_.countAi.size()) >= needed)
                    f_.completed = true;
            }
        } else if (op == "DelayTask") {
            if (auto* d = dynamic_cast<game::DelayTaskTriggers*>(comp)) Fire(d->DelayEvent);
        } else if (op == "CanDrag" && ArgTrue(c)) {
            if (auto* d = dynamic_cast<game::Drag_Drop*>(comp)) f_.dragOn.insert(d);
        } else if (op == "Revert") {
            // Only a fuse is made usable again; for a component of another type the cast gives
            // null, which MakeUsable ignores.
            MakeUsable(dynamic_cast<game::FuseCircuit*>(comp));
        } else if (op == "Focus") {
            if (auto* f = dynamic_cast<game::CameraFocus*>(comp)) {
                Fire(f->On_VirtualCameraFocus_Start);
                Fire(f->On_VirtualCameraFocus_End);
            }
        } else if (op == "Shoot") {
            if (auto* s = dynamic_cast<game::ShootVessa*>(comp)) Play(s->AfterShootTimeline.get());
        } else if (op == "SetPlayerPosition") {
            if (auto* p = dynamic_cast<game::PlayerSetAfterDeath*>(comp)) {
                Activate(p->FirstVessaActiveObject.get());
                Activate(p->SecondVessaActiveObject.get());
            }
        }
    }

    engine::World& world_;
    // Must stay declared before `area_`. Members are initialised in declaration order, and the
    // constructor moves the argument in here and then builds `area_` from this member.
    std::vector<const engine::Scene*> scenes_;
    game::ActivityManager& manager_;
    // Held by reference into the manager's list, which must not change while the run exists. Start
    // dereferences its `Activity`, so rows without one must be skipped by the caller.
    const game::ActivityData& level_;
    std::vector<GameObject*> objects_;
    std::map<std::string, GameObject*> byPath_;
    game::Pick* pick_ = nullptr;
    game::GameManager* gm_ = nullptr;
    game::UIManager* ui_ = nullptr;
    game::AiManager* ai_ = nullptr;
    const game::VessaRoomsDoor* forbid_ = nullptr;
    Facts f_;
    std::unordered_set<const GameObject*> start_;
    levels::WalkableArea area_;
};

std::string Where(const GameObject& go) {
    const engine::Scene* s = go.scene();
    // An object may have no scene of its own recorded, in which case the nearest ancestor that has
    // one supplies it. The scene's file is preferred to its name, and "?" stands in when no scene
    // is found.
    for (const GameObject* o = &go; !s && o; o = o->parent()) s = o->scene();
    return (s ? (s->file.empty() ? s->name() : s->file) : std::string("?")) + ": " + go.path();
}

// What the player meets in a level and cannot get past, a few of them.
std::string StuckList(const std::vector<std::string>& stuck) {
    if (stuck.empty()) return "";
    std::string out = "; met and not passed here: ";
    // Eleven entries print as the first eight followed by "and 3 more".
    const size_t shown = std::min<size_t>(stuck.size(), 8);
    for (size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + stuck[i];
    if (stuck.size() > shown) out += " and " + std::to_string(stuck.size() - shown) + " more";
    return out;
}

// A stream prints 2.5 as "2.5", where `std::to_string` would give "2.500000".
std::string Metres(float m) {
    std::ostringstream o;
    o << m << " m";
    return o.str();
}

std::string LevelName(const game::ActivityData& row) {
    return row.Activity->gameObject().name() + " (index " + std::to_string(row.LevelIndex) + ")";
}

// Which item sets `flag`, for the report.
std::string Setters(const std::vector<GameObject*>& objects, const std::string& flag) {
    // Searches all objects, reachable or not. The answer names where a flag could come from, which
    // helps to find the broken link when the player never gets there.
    std::string out;
    for (const GameObject* go : objects) {
        const bool sets = (flag == "LighterPick" && go->GetComponent<game::Lighter>()) ||
                          (flag == "Chimtapicked" && go->GetComponent<game::ChimptaPicked>()) ||
                          (flag == "CrowbarPicked" && go->GetComponent<game::CrowbarPick>()) ||
                          (flag == "ScrewDriverPicked" && go->GetComponent<game::ScrewDriverPick>()) ||
                          (flag == "KeyPicked" && go->GetComponent<game::KeyInteract>());
        if (sets) out += (out.empty() ? "" : ", ") + go->path();
    }
    return out.empty() ? "nothing in the scenes" : out;
}

}  // namespace

// A manager whose rows all lack an activity does not count, matching CheckLevels, which skips such
// rows.
bool HasLevels(const engine::Scene& scene) {
    bool found = false;
    VisitScene(scene, [&](GameObject& go) {
        if (auto* m = go.GetComponent<game::ActivityManager>())
            for (const auto& row : m->Activities) found = found || bool(row.Activity);
    });
    return found;
}

std::string EnvironmentSceneName(const engine::Scene& scene) {
    std::string name;
    VisitScene(scene, [&](GameObject& go) {
        // Takes the first name that is not empty, so a manager with a blank name does not hide a
        // later one. An empty result means there is no environment to read.
        if (auto* e = go.GetComponent<game::EnvironmentSceneLoadManager>(); e && name.empty()) name = e->SceneName;
    });
    return name;
}

// `environment` may be null, and the level is then checked on the gameplay scene alone. The
// manager is looked for only in the gameplay scene; without one nothing is reported. Errors are
// appended, so what the list already holds is kept.
void CheckLevels(engine::World& world, const engine::Scene& gameplay, const engine::Scene* environment,
                 std::vector<std::string>& errors) {
    std::vector<const engine::Scene*> scenes{&gameplay};
    if (environment) scenes.push_back(environment);
    game::ActivityManager* manager = FindFirst<game::ActivityManager>({&gameplay});
    if (!manager) return;
    std::vector<GameObject*> objects;
    for (const engine::Scene* s : scenes) VisitScene(*s, [&](GameObject& go) { objects.push_back(&go); });

    // A fault of an object is reported when it holds in every level where the object takes part
    // (the levels share the house: a prop of one level's chain may sit unused in another).
    struct Fault {
        std::string why;
        // Together with `cleared` this decides the report: a fault found in two levels and cleared
        // in a third is dropped.
        std::vector<std::string> levels;  // where it takes part and the fault holds
        bool cleared = false;             // some level where it takes part has no fault
    };
    std::map<std::pair<const GameObject*, int>, Fault> faults;
    // The map sorts by object address, which changes between runs. This list keeps the order in
    // which the faults were first met, so the report stays stable.
    std::vector<std::pair<const GameObject*, int>> order;
    std::vector<std::string> stuck;  // this level's faults, for the report of a level that never completes
    // `brief`: the short form of `why`, for the list of a level that never completes.
    auto note = [&](const GameObject& go, int kind, bool fault, const std::string& level, const std::string& why,
                    const std::string& brief) {
        // The kind is part of the key, so one object can carry several faults, each with its own
        // levels and its own clearing.
        const auto key = std::make_pair(&go, kind);
        auto [it, fresh] = faults.try_emplace(key);
        if (fresh) order.push_back(key);
        // Callers also pass the good result. A level in which the object works clears it for all
        // levels, whether it comes before or after the faulty ones.
        if (!fault) {
            it->second.cleared = true;
            return;
        }
        // Only the first level's wording is kept; the levels it applies to are listed apart.
        // `stuck` gets the short form even if another level later clears the fault, since it
        // describes this level alone.
        if (it->second.why.empty()) it->second.why = why;
        it->second.levels.push_back(level);
        stuck.push_back(go.path() + " (" + brief + ")");
    };
    enum Kind { kLock, kUndetectable, kOutOfReach, kVolume, kVolumeOff };

    std::unordered_set<const GameObject*> everActive;
    std::unordered_set<const engine::Behaviour*> everEnabled;
    std::string allLevels;
    for (const auto& row : manager->Activities) {
        if (!row.Activity) continue;
        const std::string level = LevelName(row);
        allLevels += (allLevels.empty() ? "" : ", ") + level;
        auto report = [&](const GameObject& go, const std::string& why) {
            errors.push_back(Where(go) + ": level " + level + ": " + why);
        };
        LevelRun run(world, scenes, *manager, row);
        run.Run();
        const Facts& f = run.facts();
        stuck.clear();
        // Gathered before the early exit below, so a level without a walkable area still counts
        // its active objects and they are not reported as never armed.
        for (const GameObject* go : objects)
            if (run.ActiveH(*go)) everActive.insert(go);
        everEnabled.insert(f.enabled.begin(), f.enabled.end());
        if (!run.navBuilt()) {
            report(row.Activity->gameObject(),
                   "no walkable area at the level's start (no navigation mesh near the start position), so nothing "
                   "can be proved in reach");
            continue;
        }

        for (GameObject* go : objects) {
            if (!run.ActiveH(*go)) continue;
            // Locks the player reaches whose key never comes.
            auto lock = [&](const game::interactables& i, const char* flag, const std::string& what) {
                // A lock the player never gets to press is not reported here; the reach checks
                // below deal with it.
                if (!run.Enabled(i) || !run.Usable(i) || !f.pressed.count(&i)) return;
                // Looks at the flags at the end of the run, so a key found long after the door was
                // first tried still clears the lock. The short form is cut at the colon: "locked
                // door: its key path" becomes "locked door".
                note(*go, kLock, !f.flags.count(flag), level,
                     what + " needs " + flag + ", which cannot be had before it (set by " + Setters(objects, flag) + ")",
                     what.substr(0, what.find(':')) + ", needs " + flag);
            };
            if (auto* d = go->GetComponent<game::VessaRoomsDoor>(); d && d->Islocked)
                lock(*d, "KeyPicked", "locked door: its key path");
            if (auto* d = go->GetComponent<game::WashroomDoor>()) lock(*d, "CrowbarPicked", "door: opening it");
            if (auto* d = go->GetComponent<game::CupboardInteract>()) lock(*d, "ScrewDriverPicked", "cupboard: opening it");
            if (auto* d = go->GetComponent<game::KeyInteract>()) lock(*d, "Chimtapicked", "key: taking it");

            // Props the player may use, out of reach or undetectable.
            bool usableProp = false;
            for (auto* i : go->GetComponents<game::interactables>()) usableProp = usableProp || (run.Enabled(*i) && run.Usable(*i));
            auto* pickable = go->GetComponent<game::Pickables>();
            usableProp = usableProp || (pickable && run.Enabled(*pickable));
            if (usableProp) {
                const bool detectable = !run.PropBounds(*go).empty();
                note(*go, kUndetectable, !detectable, level,
                     "prop cannot be detected: it has no enabled solid collider on Pick's detect layers (an "
                     "interactable needs one on its own object)",
                     "prop cannot be detected");
                // Reach is judged only for a prop that can be detected, so a missing collider is
                // not reported a second time as a distance problem.
                if (detectable) {
                    // An object that is an item is judged by being picked up, even if it also has
                    // an interactable; otherwise its first interactable must have been pressed.
                    const bool used = pickable ? f.picked.count(pickable) != 0
                                               : f.pressed.count(go->GetComponent<game::interactables>()) != 0;
                    note(*go, kOutOfReach, !used, level,
                         "prop out of reach: no walkable point the player can get to has it within Pick's reach (" +
                             Metres(run.pick() ? run.pick()->detectDistance : 4.0f) + ") and in sight",
                         "prop out of reach");
                }
            }
            // Armed volumes the player can never walk into.
            if (const engine::Collider* t = TriggerCollider(*go); t && IsVolume(*go)) {
                auto* te = go->GetComponent<game::TriggerEvents>();
                // A volume waiting only for other tags is not expected to be entered by the
                // player, and one with its collider off is left to the fault below.
                if (run.Enabled(*t) && (!te || PlayerTagged(*te)))
                    note(*go, kVolume, !f.entered.count(t), level, "trigger volume out of reach: the player can never get into it",
                         "trigger volume out of reach");
                note(*go, kVolumeOff, !run.Enabled(*t), level,
                     "trigger volume never armed: its collider is off and nothing enables it", "trigger volume never armed");
            }
        }

        // The room door's key path, refused for good once the crowbar is picked up: where the
        // level has the key, the crowbar must not be had while that door is still shut.
        for (GameObject* go : objects) {
            auto* d = go->GetComponent<game::VessaRoomsDoor>();
            if (!d || !d->Islocked || !run.ActiveH(*go) || !f.flags.count("KeyPicked")) continue;
            // With the key and the crowbar both in hand and the door still locked at the end, the
            // crowbar came without the door's help, so no second run is needed.
            bool early = f.flags.count("CrowbarPicked") && !f.unlocked.count(d);
            if (f.unlocked.count(d)) {
                // The first run has both the opened door and the crowbar but cannot tell which
                // comes first. This one repeats the level without the door's key path. If the
                // crowbar lies behind the door, it is now missing and the order is forced; if the
                // player still gets it, it can be taken too early.
                LevelRun without(world, scenes, *manager, row);
                without.Run(d);
                early = without.facts().flags.count("CrowbarPicked") != 0;
            }
            if (early)
                report(*go, "locked door: the crowbar (" + Setters(objects, "CrowbarPicked") +
                                ") can be picked up before it is opened, and then its key path is refused for good");
        }

        if (!f.completed) {
            std::string got;
            for (const auto& flag : f.flags) got += (got.empty() ? "" : ", ") + flag;
            std::string count;
            // Added only if at least one CountAi call was reached, so levels that do not use the
            // count are spared the remark.
            if (const auto* ai = FindFirst<game::AiManager>(scenes); ai && !f.countAi.empty())
                count = "; AiManager's count gets " + std::to_string(f.countAi.size()) + " of the " +
                        std::to_string(std::max(ai->MaxAiCustomer, 0) + 1) + " CountAi calls that complete it";
            report(row.Activity->gameObject(),
                   "the level never completes: nothing the player can reach calls CompleteCurrentActivity (or fills "
                   "AiManager's count); Pick's flags the player gets: " + (got.empty() ? std::string("none") : got) +
                       "; doors opened: " + std::to_string(f.opened.size()) + count + StuckList(stuck));
        }
    }

    for (const auto& key : order) {
        const Fault& fault = faults[key];
        // Nothing is said when a level cleared the fault, or when the entry never held one.
        if (fault.cleared || fault.levels.empty()) continue;
        std::string levels;
        for (const auto& l : fault.levels) levels += (levels.empty() ? "" : ", ") + l;
        errors.push_back(Where(*key.first) + (fault.levels.size() == 1 ? ": level " : ": levels ") + levels + ": " +
                         fault.why);
    }

    // Armed by nothing, in any level.
    const std::string inAll = (allLevels.find(", ") == std::string::npos ? ": level " : ": levels ") + allLevels;
    // A last pass over all levels together. An object that some level activates is left out, so
    // this reports only what stays off in every one of them.
    for (GameObject* go : objects) {
        if (everActive.count(go)) continue;
        const bool relevant = IsVolume(*go) || go->GetComponent<game::interactables>() ||
                              go->GetComponent<game::Pickables>() || go->GetComponent<game::TimelineEvents>() ||
                              go->GetComponent<game::EventTriggers>() || go->GetComponent<game::DelayTaskTriggers>();
        // HUD panels are shown by code, not armed by the story.
        if (!relevant || go->GetComponentInParent<engine::Canvas>()) continue;
        // Report the outermost such object only: its parts follow from it.
        bool under = false;
        // Climbs until it meets an ancestor that would itself be a candidate for this report. A
        // plain inactive folder object in between does not stop the climb, nor does it suppress
        // the report.
        for (const GameObject* p = go->parent(); p && !under; p = p->parent())
            under = !everActive.count(p) && (IsVolume(*p) || p->GetComponent<game::interactables>() ||
                                             p->GetComponent<game::Pickables>() || p->GetComponent<game::TimelineEvents>() ||
                                             p->GetComponent<game::EventTriggers>() ||
                                             p->GetComponent<game::DelayTaskTriggers>());
        if (under) continue;
        errors.push_back(Where(*go) + inAll + ": never armed: inactive in the file, and nothing any level reaches activates it");
    }
}

}  // namespace darkhouse
