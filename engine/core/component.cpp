/*
 * Forwards component queries to the owning game object, and a behaviour's enabling and routines to
 * its world. All of this goes through gameObject_, which is still null while a component is being
 * constructed.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

std::string Component::typeName() const {
    if (type_) return type_->name;
    // An unregistered type has no registry name; the typeid text differs between compilers.
    return typeid(*this).name();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so that isActiveAndEnabled already gives the new answer there.
    enabled_ = enabled;
    world().UpdateEnableState(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { world().StopRoutines(*this); }

namespace {
// Both parameters are taken by value: the coroutine frame must own them across the wait, after
// Invoke has returned.
Routine InvokeAfter(std::function<void()> fn, float delay) {
    co_await Wait::Seconds(delay);
    fn();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> fn, float delaySeconds) {
    return StartRoutine(InvokeAfter(std::move(fn), delaySeconds));
}

}  // namespace engine
