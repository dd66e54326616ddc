/*
 * Passes control between nested routines and records each wait in the entry of the started
 * routine. Awaiting a child gives it the parent's entry and jumps straight into it. When the child
 * ends it jumps back to the parent, and a routine without a parent marks the entry done instead.
 */
#include "engine/core/routine.h"

#include "engine/core/world.h"

namespace engine {

co::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.entry) p.entry->done = true;
    return co::noop_coroutine();
}

co::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    h_.promise().entry = parent.promise().entry;
    h_.promise().continuation = parent;
    return h_;
}

// An exception kept in the child's promise is thrown again here, inside the parent, at its
// co_await.
void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void Wait::Awaiter::await_suspend(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;  // not started through a world: nothing will resume it
    e->leaf = h;
    e->kind = request.kind;
    e->frame = e->world->frameCount();
    e->fixedStep = e->world->fixedStepCount();
    e->predicate = std::move(request.until);
    const Time& t = e->world->time();
    switch (request.kind) {
        case WaitKind::GameSeconds: e->until = t.time() + request.seconds; break;
        case WaitKind::RealSeconds: e->until = t.realtimeSinceStartup() + request.seconds; break;
        default: e->until = 0; break;
    }
}

}  // namespace engine
