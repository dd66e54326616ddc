#pragma once
// The screen fader: a UI group covering the screen whose alpha it animates in game time. The
// main fade blocks input while it runs and fires OnFadeEnd one frame after the cover reaches
// its end alpha; a new main fade cancels every routine of the fader first.
#include "engine/core/event_list.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "game/common/fading_mode.h"
#include "game/common/singleton.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class Fading : public singleton<Fading> {
public:
    engine::Ref<engine::CanvasGroup> Fader;
    bool FadeOutOnLoad = false;
    engine::EventList OnFadeEnd;

    void DoFading(FadingMode Mode, float Speed, float wait);
    void DoFadingDo();
    void DoFadingDo(float speed, float time);
    void DoFadeIn(float speed);
    void DoFadeOut(float speed);

    void Start() override;
    static void Describe(engine::TypeBuilder<Fading>& t);

    // The alpha step: `current` moved toward `target` by at most `step`, landing exactly on it.
    static float StepToward(float current, float target, float step);
    // Equal within float precision.
    static bool Reached(float a, float b);

private:
    engine::Routine FadingNumerator(FadingMode Mode, float Speed, float wait);
    engine::Routine FadingIn(float Speed);
    engine::Routine FadingOut(float Speed);
    engine::Routine AlphaTo(float from, float target, float Speed);
};

}  // namespace game
