#pragma once
// Event lists: calls wired in scene data (target object, component type, operation, its fixed
// arguments) followed by listeners added from code. Invoke runs them at once, in that order.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class GameObject;
class TypeInfo;
struct OpInfo;

struct WiredCall {
    Ref<GameObject> target;
    const TypeInfo* component = nullptr;  // the type on the target that receives the call
    const OpInfo* op = nullptr;
    Value arg;
    std::vector<Value> args;  // for an operation of several parameters (ArgKind::Args)
    bool dynamic = false;  // takes the value the list is invoked with instead of `arg`

    // Runs the call; a missing target or component is skipped.
    void Run(const Value* dynamicArg) const;
};

template <class... Args>
class BasicEventList {
public:
    using Listener = std::function<void(Args...)>;
    std::vector<WiredCall> calls;

    std::uint64_t AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(std::uint64_t id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) { listeners_.erase(it); return; }
    }
    // Removes the listeners added from code; wired calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    size_t callCount() const { return calls.size() + listeners_.size(); }

    void Invoke(Args... args) const {
        if (calls.empty() && listeners_.empty()) return;
        // Copies taken before anything runs: a call may rewire this list or destroy its owner.
        auto wired = calls;
        auto ls = listeners_;
        const Value* dyn = nullptr;
        Value v;
        if constexpr (sizeof...(Args) == 1) { v = Value((args, ...)); dyn = &v; }
        for (const auto& c : wired) c.Run(dyn);
        for (auto& l : ls) l.second(args...);
    }

private:
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::uint64_t nextId_ = 0;
};

using EventList = BasicEventList<>;
using FloatEventList = BasicEventList<float>;
using BoolEventList = BasicEventList<bool>;

}  // namespace engine
