#pragma once
// A callback held weakly by a component: Guarded(component, fn) returns a callable that calls
// fn(component, args...) while the component is live and does nothing once it is destroyed.
// Handlers registered on widgets, tweens and event lists that may outlive their component use it.
#include <utility>

#include "engine/core/object.h"

namespace engine {

template <class C, class F>
auto Guarded(C* component, F fn) {
    return [target = Ref<C>(component), fn = std::move(fn)](auto&&... args) {
        if (C* c = target.get()) fn(*c, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
