#pragma once
// The transforms whose local values or parent changed since the physics world last took them,
// each listed once. A transform that stands still is never looked at; whoever takes the list
// visits the changed ones (and, for world poses, their descendants).
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

class TransformChanges {
public:
    static constexpr std::uint32_t kNotListed = 0xFFFFFFFFu;

    // Lists the transform unless it is listed already (its slot says).
    void Add(Transform& t, std::uint32_t& slot) {
        if (slot != kNotListed) return;
        slot = std::uint32_t(changed_.size());
        changed_.push_back(&t);
        slots_.push_back(&slot);
    }
    // A transform going away leaves a hole rather than moving the others.
    void Remove(std::uint32_t& slot) {
        if (slot == kNotListed) return;
        changed_[slot] = nullptr;
        slots_[slot] = nullptr;
        slot = kNotListed;
    }
    // The changed transforms (holes skipped by the caller) and an empty list from now on.
    std::vector<Transform*> Take() {
        for (std::uint32_t* s : slots_)
            if (s) *s = kNotListed;
        slots_.clear();
        std::vector<Transform*> out;
        out.swap(changed_);
        return out;
    }
    size_t size() const { return changed_.size(); }
    // Bumped by every change, listed or not: a cheap "anything moved" test.
    std::uint64_t serial() const { return serial_; }
    void Bump() { ++serial_; }

private:
    std::vector<Transform*> changed_;
    std::vector<std::uint32_t*> slots_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
