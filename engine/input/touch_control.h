#pragma once
// Base of the on-screen touch controls: a screen zone that the first finger beginning inside it
// owns until that finger lifts. The Input service runs every enabled control in the input stage,
// right after its snapshot, so the axes a control feeds are ready before any Update.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

template <class T> class TypeBuilder;

class TouchControl : public Behaviour {
public:
    // The zone, as fractions of the screen (0,0 bottom-left, 1,1 top-right); max is exclusive.
    Vec2 min{0, 0};
    Vec2 max{1, 1};

    // The finger that owns the control, or -1.
    int fingerId() const { return fingerId_; }
    bool Contains(const Input& input, Vec2 screenPosition) const;
    // Where the owning finger began (screen pixels).
    Vec2 origin() const { return origin_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<TouchControl>& t);

protected:
    // Every frame, before the finger is looked at.
    virtual void OnFrameStart() {}
    // The owning finger this frame (its Began frame included).
    virtual void OnHeld(Input& input, const Touch& touch) = 0;
    // The finger lifted (`last` is its Ended touch) or was lost (`last` null).
    virtual void OnReleased(Input& input, const Touch* last) = 0;
    int fingerId_ = -1;

private:
    friend class Input;
    void ProcessTouches(Input& input);
    void Drop();

    Input* input_ = nullptr;
    Vec2 origin_{0, 0};
};

}  // namespace engine
