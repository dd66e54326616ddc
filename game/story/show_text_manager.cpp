#include "game/story/show_text_manager.h"

#include "engine/anim/tweens.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/pick.h"
#include "game/sound_light/audio_manager.h"

namespace game {

namespace Wait = engine::Wait;

namespace {

// Without a live look-at detector, interaction is left alone and the lighter counts as not
// picked up.
bool LighterPicked(engine::World& world) {
    Pick* p = Pick::Existing(world);
    return p && p->LighterPick;
}

void SetCanInteract(engine::World& world, bool on) {
    if (Pick* p = Pick::Existing(world)) p->CanInteract = on;
}

}  // namespace

void Vessatext::Describe(engine::RecordBuilder<Vessatext>& r) {
    r.field("Text_1", &Vessatext::Text_1)
        .field("Text_2", &Vessatext::Text_2)
        .field("IsSecondDilogue", &Vessatext::IsSecondDilogue);
}

void ShowTextManager::Describe(engine::TypeBuilder<ShowTextManager>& t) {
    using S = ShowTextManager;
    t.field("vessatext", &S::vessatext)
        .field("count", &S::count)
        .field("MaxVessasTextCount", &S::MaxVessasTextCount)
        .field("VessaDialogueBg", &S::VessaDialogueBg)
        .field("Text", &S::Text)
        .state("Playing", &S::Playing)
        .op("ShowText", &S::ShowText)
        .op("ActiveDialogues", &S::ActiveDialogues)
        .op("CountAdd", &S::CountAdd);
}

void ShowTextManager::ShowText() { ActiveDialogues(); }

void ShowTextManager::ActiveDialogues() {
    if (Playing) return;
    // A count past the lines is a scene-data fault (CountAdd has no upper limit): say so and
    // show nothing rather than read past the list.
    if (count < 0 || count >= int(vessatext.size())) {
        world().log().Error(gameObject().path() + ": ShowTextManager has no speech line at count " +
                            std::to_string(count) + " (" + std::to_string(vessatext.size()) + " lines)");
        return;
    }
    Playing = true;
    SetCanInteract(world(), false);
    if (Text) Text->SetText("");
    if (VessaDialogueBg) VessaDialogueBg->SetActive(true);
    PlayAudio(SoundIds::Vessavoice);
    HandleAudio(true);
    TypeInto(vessatext[size_t(count)].Text_1);
    typing_.OnComplete(engine::Guarded(this, [](ShowTextManager& s) { s.StartRoutine(s.SecondDialogue()); }));
}

void ShowTextManager::CountAdd() { count += 1; }

// Rich text on, no scrambling, on real time. Linked to the manager, not the label, so a lost
// label does not stop the line from finishing.
void ShowTextManager::TypeInto(const std::string& full) {
    typing_ = world()
                  .get<engine::Tweens>()
                  .TypeText(*this, engine::Guarded(Text.get(), [](engine::Text& t, const std::string& s) { t.SetText(s); }),
                            full, kTypeSeconds, true)
                  .SetUpdate(true);
}

void ShowTextManager::CloseLine() {
    if (VessaDialogueBg) VessaDialogueBg->SetActive(false);
    if (Text) Text->SetText("");
    SetCanInteract(world(), true);
    Playing = false;
    if (AudioManager* a = AudioManager::Existing(world())) a->StopSoundEffect();
}

engine::Routine ShowTextManager::SecondDialogue() {
    co_await Wait::Realtime(1);
    const bool second = count >= 0 && count < int(vessatext.size()) && vessatext[size_t(count)].IsSecondDilogue;
    if (second) {
        if (Text) Text->SetText("");
        TypeInto(vessatext[size_t(count)].Text_2);
        co_await Wait::Realtime(6);
        CloseLine();
    }
    // Before the lighter is picked up every use repeats the same line.
    if (LighterPicked(world())) {
        HandleAudio(false);
        if (count != MaxVessasTextCount) count += 1;
    }
    if (!second) {
        // A line without a second text closes as one with it does: its text stays on screen
        // kHoldSeconds after it is typed (the wait above included), then the line ends.
        co_await Wait::Realtime(kHoldSeconds - 1);
        CloseLine();
    }
}

void ShowTextManager::PlayAudio(SoundIds Id) {
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(Id);
}

// Both effect channels quieter (0.3) while a line shows, back to 1 after.
void ShowTextManager::HandleAudio(bool state) {
    AudioManager* a = AudioManager::Existing(world());
    if (!a) return;
    const float v = state ? 0.3f : 1.0f;
    if (a->Clip_1) a->Clip_1->volume = v;
    if (a->Clip_2) a->Clip_2->volume = v;
}

}  // namespace game
