#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Fade(float speed) { ...; co_await Wait::Seconds(1); ...; co_await Other(); }
//
// A routine starts with Behaviour::StartRoutine, which runs it at once up to its first wait.
// Awaiting another Routine runs that one as a nested step and continues when it ends.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class World;
class Behaviour;
struct RoutineEntry;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, FixedStep, Until };

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        co::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (h_) h_.destroy(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (h_) h_.destroy(); }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // Nested step: `co_await Other();`
    bool await_ready() const noexcept { return !h_; }
    co::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    Handle h_;
};

// What a suspended routine waits for. Every wait resumes in a later frame (or fixed step)
// than the one it began in, even a wait of 0 seconds.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
};

namespace Wait {

struct Awaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline Awaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
// Seconds of game time: frozen while the time scale is 0.
inline Awaiter Seconds(double s) { return {{WaitKind::GameSeconds, s, {}}}; }
// Seconds of real time: runs on while the game is paused.
inline Awaiter Realtime(double s) { return {{WaitKind::RealSeconds, s, {}}}; }
inline Awaiter FixedStep() { return {{WaitKind::FixedStep, 0, {}}}; }
// Checked once per frame from the next frame on.
inline Awaiter Until(std::function<bool()> predicate) { return {{WaitKind::Until, 0, std::move(predicate)}}; }

}  // namespace Wait

// The world's record of one started routine (owned by the world's scheduler).
struct RoutineEntry {
    World* world = nullptr;
    Behaviour* owner = nullptr;
    std::uint64_t id = 0;
    Routine::Handle root;
    co::coroutine_handle<> leaf;  // the innermost routine, waiting
    WaitKind kind = WaitKind::None;
    double until = 0;             // game or real clock target
    int frame = 0;                // frame in which the wait began
    std::uint64_t fixedStep = 0;  // fixed step count at which the wait began
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool cancelled = false;
};

}  // namespace engine
