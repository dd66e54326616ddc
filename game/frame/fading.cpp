/*
 * Animates the alpha of a canvas group with routines that take one step per frame. The main fade
 * goes through DoFading, which stops the running routines, shows the cover at its starting alpha,
 * waits, then steps to the end and invokes OnFadeEnd. DoFadeIn and DoFadeOut go through AlphaTo,
 * which has no wait, leaves raycast blocking alone and invokes no event. Both paths share
 * StepToward and Reached.
 */
#include "game/frame/fading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void Fading::Describe(engine::TypeBuilder<Fading>& t) {
    using F = Fading;
    t.field("Fader", &F::Fader)
        .field("FadeOutOnLoad", &F::FadeOutOnLoad)
        .field("OnFadeEnd", &F::OnFadeEnd)
        .op("DoFadingDo", static_cast<void (F::*)()>(&F::DoFadingDo))
        .op("DoFadeIn", &F::DoFadeIn)
        .op("DoFadeOut", &F::DoFadeOut)
        // Event lists carry one argument: the two directions at speed 1 after the given wait.
        .op("FadeOutAfter", std::function<void(F&, float)>([](F& f, float wait) { f.DoFading(FadingMode::FadeOut, 1, wait); }))
        .op("FadeInAfter", std::function<void(F&, float)>([](F& f, float wait) { f.DoFading(FadingMode::FadeIn, 1, wait); }));
}

void Fading::Start() {
    // The cover stays opaque for 1 second, then clears over about 1 more.
    if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
    // Stopped first, since an older routine left running would keep writing the same alpha.
    StopAllRoutines();
    StartRoutine(FadingNumerator(Mode, Speed, wait));
}

void Fading::DoFadingDo() { DoFading(FadingMode::FadeOut, 1, 1); }
void Fading::DoFadingDo(float speed, float time) { DoFading(FadingMode::FadeOut, speed, time); }
void Fading::DoFadeIn(float speed) { StartRoutine(FadingIn(speed)); }
void Fading::DoFadeOut(float speed) { StartRoutine(FadingOut(speed)); }

float Fading::StepToward(float current, float target, float step) {
    // Snapping prevents overshoot: from 0.95 toward 1 with a step of 0.1 the result is exactly 1,
    // while from 0.5 it is 0.6.
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

bool Fading::Reached(float a, float b) {
    // The tolerance scales with the larger value: about 1e-6 near 1, but close to nothing when the
    // target is 0. A fade to 0 thus ends because StepToward lands exactly on it.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

engine::Routine Fading::FadingNumerator(FadingMode Mode, float Speed, float wait) {
    if (!Fader) co_return;
    Fader->blocksRaycasts = true;
    // Set before the wait, so the cover already shows its starting alpha while waiting: opaque for
    // FadeOut, clear for FadeIn.
    Fader->alpha = Mode == FadingMode::FadeOut ? 1.0f : 0.0f;
    Fader->gameObject().SetActive(true);
    co_await engine::Wait::Seconds(wait);
    // The mode's number is itself the end alpha: FadeOut is 0 and FadeIn is 1.
    const float target = float(int(Mode));
    // Tested again after each suspension, because the group may be destroyed between frames.
    while (Fader) {
        // Checked before stepping: at speed 1 and 0.25 seconds a frame, alpha goes 1, 0.75, 0.5,
        // 0.25, 0, and the fifth pass finishes.
        if (Reached(Fader->alpha, target)) {
            Fader->alpha = target;
            // Input is released before the event, so a listener that starts another fade does not
            // have its blocking undone here.
            Fader->blocksRaycasts = false;
            OnFadeEnd.Invoke();
            co_return;
        }
        Fader->alpha = StepToward(Fader->alpha, target, world().time().deltaTime() * Speed);
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine Fading::FadingIn(float Speed) { return AlphaTo(0, 1, Speed); }
engine::Routine Fading::FadingOut(float Speed) { return AlphaTo(1, 0, Speed); }

engine::Routine Fading::AlphaTo(float from, float target, float Speed) {
    if (!Fader) co_return;
    Fader->alpha = from;
    Fader->gameObject().SetActive(true);
    while (Fader && !Reached(Fader->alpha, target)) {
        Fader->alpha = StepToward(Fader->alpha, target, world().time().deltaTime() * Speed);
        co_await engine::Wait::NextFrame();
    }
}

}  // namespace game
