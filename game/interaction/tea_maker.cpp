/*
 * Plays the tea maker's tween and sound on a press, then withdraws it and reports completion.
 */
#include "game/interaction/tea_maker.h"

#include "engine/anim/tween_animation.h"
#include "engine/core/type_registry.h"

namespace game {

void TeaMaker::Describe(engine::TypeBuilder<TeaMaker>& t) {
    t.base<interactables>().field("TeaMakerObj", &TeaMaker::TeaMakerObj);
}

void TeaMaker::AddItemDataIntoActionBtn(Pick* pick) { interactables::AddItemDataIntoActionBtn(pick); }

void TeaMaker::SetItemBtn(Pick* pick) {
    if (!pick) return;
    interactables::SetItemBtn(pick);
    if (TeaMakerObj) engine::TweenAnimation::RestartOn(*TeaMakerObj, kTweenId);
    playAudio(SoundIds::CattleMove);
    // Cleared before CompleteEvent fires, so its listeners already find the tea maker out of the
    // offer.
    canInteract = false;
    CompleteEvent.Invoke();
}

}  // namespace game
