#pragma once
// The scene-singleton base through which the managers are reached as their instance.
// T derives from singleton<T> (or singleton<T, Base> when it also implements a common
// interface deriving from engine::Behaviour). The class-wide stored instance is a slot of the
// world, so every world (every test) has its own.
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

template <class T, class Base = engine::Behaviour>
class singleton : public Base {
public:
    // The stored instance when live; otherwise the first live, active T in the loaded scenes
    // (stored); otherwise a new empty object with a blank T, whose creation step records it.
    static T* Instance(engine::World& world) {
        if (T* t = Existing(world)) return t;
        engine::GameObject& go = world.CreateObject();
        T* made = go.AddComponent<T>();
        // Stored even when T's own creation step does not record itself.
        world.StaticSlot<T>() = made;
        return made;
    }
    // The liveness test callers make before using a manager: the stored instance, or the first
    // live, active T found (and stored), or null. Unlike Instance it never creates one, so a
    // scene without the manager skips the call instead of growing a blank manager.
    static T* Existing(engine::World& world) {
        engine::Ref<T>& slot = world.StaticSlot<T>();
        if (T* t = slot.get()) return t;
        if (T* found = world.FindObjectOfType<T>()) {
            slot = found;
            return found;
        }
        return nullptr;
    }
    // The stored instance when live, without finding or creating one.
    static T* Stored(engine::World& world) { return world.StaticSlot<T>().get(); }

    // Creation step: the first T created wins; a later one keeps running but is never returned.
    void Awake() override {
        engine::Ref<T>& slot = this->world().template StaticSlot<T>();
        if (!slot) slot = static_cast<T*>(this);
    }
};

}  // namespace game
