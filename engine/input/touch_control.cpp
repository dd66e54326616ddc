/*
 * Runs the claim on one finger that the on-screen controls share: take a touch that begins in the
 * zone, pass it to OnHeld each frame, and report its end once through OnReleased. Input drives
 * this through ProcessTouches, and Drop ends it early.
 */
#include "engine/input/touch_control.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

// The upper edge is excluded so that neighbouring zones never share a pixel: on a screen 1920
// wide, x = 960 is outside a zone ending at 0.5 and inside one starting there.
bool TouchControl::Contains(const Input& input, Vec2 p) const {
    const Vec2 s = input.screenSize();
    const Vec2 lo = min * s, hi = max * s;
    return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
}

void TouchControl::OnEnable() { world().get<Input>().AddControl(*this); }

void TouchControl::OnDisable() { Drop(); }

void TouchControl::OnDestroy() { Drop(); }

// Disable and destroy can both get here; the null input_ makes the second call do nothing.
void TouchControl::Drop() {
    if (!input_) return;
    Input& in = *input_;
    if (fingerId_ >= 0) {
        in.ReleaseTouch(fingerId_, this);
        fingerId_ = -1;
        OnReleased(in, nullptr);
    }
    in.RemoveControl(*this);
    input_ = nullptr;
}

void TouchControl::ProcessTouches(Input& input) {
    OnFrameStart();
    if (fingerId_ >= 0) {
        const Touch* t = input.FindTouch(fingerId_);
        if (t && (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved || t->phase == TouchPhase::Stationary)) {
            OnHeld(input, *t);
            return;
        }
        input.ReleaseTouch(fingerId_, this);
        fingerId_ = -1;
        // There is no return after this, so a new finger beginning in the same frame can take the
        // control at once.
        OnReleased(input, t && t->phase == TouchPhase::Ended ? t : nullptr);
    }
    for (const Touch& t : input.touches()) {
        if (t.phase != TouchPhase::Began || !Contains(input, t.position) || input.IsBlocked(t.position)) continue;
        if (!input.ClaimTouch(t.fingerId, this)) continue;
        fingerId_ = t.fingerId;
        origin_ = t.position;
        OnHeld(input, t);
        return;
    }
}

void TouchControl::Describe(TypeBuilder<TouchControl>& t) {
    t.field("min", &TouchControl::min).field("max", &TouchControl::max).state("fingerId", &TouchControl::fingerId_);
}

}  // namespace engine
