#pragma once
// One per gameplay scene: starts cutscene directors, owns the skip button, and switches the HUD
// and the player's control into and out of cutscene mode.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/button.h"

namespace engine { class World; template <class T> class TypeBuilder; }

namespace game {

class TimelineManager : public engine::Behaviour {
public:
    // Fields in class order.
    engine::Ref<engine::Button> SkipButton;
    // The director of the cutscene most recently started.
    engine::Ref<engine::PlayableDirector> playableDirector;
    bool IsTimelinePlaying = false;
    bool IsTimelineSkip = false;

    // The stored instance when live; otherwise the first active TimelineManager found (stored),
    // so a caller that runs before the manager's creation step still reaches it. Never creates.
    static TimelineManager* Instance(engine::World& world);

    void PlayFromTimelines(engine::PlayableDirector* m_Director);
    // Jumps to a tenth of a second before the end, so the timeline's own ending still plays.
    void SkipCutscene();
    void ShowAlert(bool Status);
    void SkipButtonHandler(bool skiable);
    // Cutscene mode on or off. `CanOff` has no effect.
    void isTimeLine(bool status, bool CanOff);
    void Init();

    // The creation step stores this manager unless a live one is stored already.
    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<TimelineManager>& t);
};

}  // namespace game
