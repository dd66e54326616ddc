/*
 * Holds the current cutscene's director and drives it: PlayFromTimelines stores and starts it, and
 * ShowAlert, SkipCutscene and isTimeLine then act on that stored reference. A click on the skip
 * button leads to SkipCutscene, while SkipButtonHandler separately decides whether the button is
 * shown.
 */
#include "game/camera/timeline_manager.h"

#include <functional>

#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"

namespace game {

void TimelineManager::Describe(engine::TypeBuilder<TimelineManager>& t) {
    using M = TimelineManager;
    t.field("SkipButton", &M::SkipButton)
        .field("playableDirector", &M::playableDirector)
        .field("IsTimelinePlaying", &M::IsTimelinePlaying)
        .field("IsTimelineSkip", &M::IsTimelineSkip)
        .op("PlayFromTimelines", &M::PlayFromTimelines)
        .op("SkipCutscene", &M::SkipCutscene)
        .op("ShowAlert", &M::ShowAlert)
        .op("SkipButtonHandler", &M::SkipButtonHandler)
        // Event lists pass one argument; CanOff has no effect anyway.
        .op("isTimeLine", std::function<void(M&, bool)>([](M& m, bool status) { m.isTimeLine(status, false); }))
        .op("Init", &M::Init);
}

TimelineManager* TimelineManager::Instance(engine::World& world) {
    engine::Ref<TimelineManager>& slot = world.StaticSlot<TimelineManager>();
    if (TimelineManager* m = slot.get()) return m;
    // When the search finds nothing the slot stays null, so the next call searches again.
    slot = world.FindObjectOfType<TimelineManager>();
    return slot.get();
}

void TimelineManager::Awake() {
    engine::Ref<TimelineManager>& slot = world().StaticSlot<TimelineManager>();
    // An earlier Instance call may have filled the slot already, with this manager or another; a
    // live entry is kept.
    if (!slot) slot = this;
}

void TimelineManager::Start() {
    SkipButtonHandler(false);
    if (SkipButton) SkipButton->gameObject().SetActive(false);
}

void TimelineManager::PlayFromTimelines(engine::PlayableDirector* m_Director) {
    // Stored before the null test, so a null call also drops the previous director, and later
    // skips or pauses no longer reach it.
    playableDirector = m_Director;
    if (!m_Director) {
        world().log().Warning("TimelineManager on \"" + gameObject().path() + "\": PlayFromTimelines without a director");
        return;
    }
    m_Director->gameObject().SetActive(true);
    m_Director->Play();
    IsTimelineSkip = false;
    if (SkipButton) {
        // Clearing first keeps listeners from piling up over several cutscenes, so one click skips
        // once.
        SkipButton->onClick.RemoveAllListeners();
        SkipButton->onClick.AddListener(engine::Guarded(this, [](TimelineManager& m) { m.SkipCutscene(); }));
    }
}

void TimelineManager::SkipCutscene() {
    if (engine::PlayableDirector* d = playableDirector.get()) {
        // Undoes a pause left by ShowAlert(true), which sets the speed to 0. With a 12 s timeline
        // the time then moves to about 11.9 s.
        d->SetSpeed(1);
        // The single-precision tenth, widened: 0.10000000149011612 s.
        d->SetTime(d->duration() - double(0.1f));
    }
    IsTimelineSkip = true;
    if (SkipButton) SkipButton->interactable = true;
}

// While Status is true the director stands still and the button takes no clicks; ShowAlert(false)
// or SkipCutscene restores both.
void TimelineManager::ShowAlert(bool Status) {
    if (SkipButton) SkipButton->interactable = !Status;
    if (playableDirector) playableDirector->SetSpeed(Status ? 0 : 1);
}

void TimelineManager::SkipButtonHandler(bool skiable) {
    if (SkipButton) SkipButton->gameObject().SetActive(skiable);
}

void TimelineManager::isTimeLine(bool status, bool /*CanOff*/) {
    IsTimelinePlaying = status;
    if (playableDirector) playableDirector->gameObject().SetActive(status);
    UIManager::Instance(world())->Focus(status);
}

void TimelineManager::Init() { SkipButtonHandler(false); }

}  // namespace game
