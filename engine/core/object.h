#pragma once
// Base of everything that lives in a world (game objects and components), and the weak
// handle `Ref<T>` that tests false once its target has been destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every Ref to it. Single-threaded by design: the engine runs
// all game logic on one thread, so the count is a plain integer.
struct Anchor {
    Object* target = nullptr;
    std::uint32_t refs = 0;
    // Frees an anchor whose count reached zero. Out of line on purpose: inlined, g++ 12 loses
    // track of which anchor is freed and warns of a use after free that cannot happen.
    static void Free(Anchor* a);
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Anchor* anchor() const { return anchor_; }

private:
    Anchor* anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { reset(other.get()); }
    Ref(const Ref& other) : anchor_(other.anchor_) { retain(); }
    Ref(Ref&& other) noexcept : anchor_(other.anchor_) { other.anchor_ = nullptr; }
    ~Ref() { release(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Anchor* a = other.anchor_;
            if (a) ++a->refs;
            release();
            anchor_ = a;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            release();
            anchor_ = other.anchor_;
            other.anchor_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { reset(target); return *this; }
    Ref& operator=(std::nullptr_t) { release(); anchor_ = nullptr; return *this; }

    // The target, or null when never set or destroyed.
    T* get() const {
        return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void retain() { if (anchor_) ++anchor_->refs; }
    void release() {
        if (anchor_ && --anchor_->refs == 0) Anchor::Free(anchor_);
    }
    void reset(T* target) {
        Anchor* a = target ? static_cast<const Object*>(target)->anchor() : nullptr;
        if (a) ++a->refs;
        release();
        anchor_ = a;
    }

    Anchor* anchor_ = nullptr;
};

}  // namespace engine
