/*
 * Drives the gameplay HUD: pause and mission panels, handing control between player and interface,
 * and the timed notices for clues, memories, info lines and acquired items. Calls arrive from
 * scene wiring through the operations registered in Describe, from buttons bound in Start and
 * Initialize, and from other game code. A notice shows its widgets at once, then starts a routine
 * that waits in real time before it reveals a button or takes the widgets down again. The flags
 * and counters on the HUD are shared between these calls and routines, so overlapping notices
 * affect one another. Managers are reached through Existing, so a scene without one skips that
 * effect, and unset widgets are passed over.
 */
#include "game/hud/ui_manager.h"

#include <functional>

#include "engine/anim/tween_animation.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "game/common/safe_dial.h"
#include "game/common/settings_keys.h"
#include "game/frame/game_manager.h"
#include "game/frame/loading_script.h"
#include "game/sound_light/audio_manager.h"

namespace game {

namespace Wait = engine::Wait;

void UIManager::Describe(engine::TypeBuilder<UIManager>& t) {
    using U = UIManager;
    // Values that change during play, such as the pause flag and the memory counters, go in
    // through state, the wired references and settings through field. Focus is overloaded, so each
    // registration needs its cast: the bare member name would be ambiguous to the compiler.
    t.field("_canvasGroup", &U::_canvasGroup)
        .field("actionButton", &U::actionButton)
        .field("LighterButton", &U::LighterButton)
        .field("_crossHair", &U::_crossHair)
        .state("_isPaused", &U::_isPaused)
        .field("Canvas", &U::Canvas)
        .field("dialogueUI", &U::dialogueUI)
        .field("dialogueText", &U::dialogueText)
        .field("dialogueText_Title", &U::dialogueText_Title)
        .field("continueButton_dialogue", &U::continueButton_dialogue)
        .field("pausePanel", &U::pausePanel)
        .field("missionRewardText", &U::missionRewardText)
        .field("missionCompletePanel", &U::missionCompletePanel)
        .field("missionFailedPanel", &U::missionFailedPanel)
        .field("CluePanel", &U::CluePanel)
        .field("ClueText", &U::ClueText)
        .field("ClueOkayButton", &U::ClueOkayButton)
        .field("IsInstructionShow", &U::IsInstructionShow)
        .field("MemoriesCountBg", &U::MemoriesCountBg)
        .field("MemoryCountText", &U::MemoryCountText)
        .state("MemoriesCount", &U::MemoriesCount)
        .state("TotalMemoryCount", &U::TotalMemoryCount)
        .field("MemoryTellerBg", &U::MemoryTellerBg)
        .field("MemoryTellerText", &U::MemoryTellerText)
        .field("SettingPanel", &U::SettingPanel)
        .field("InfoBg", &U::InfoBg)
        .field("InfoText", &U::InfoText)
        .field("AcquiredBg", &U::AcquiredBg)
        .field("AcquiredText", &U::AcquiredText)
        .state("IsActive", &U::IsActive)
        .field("OtherClue", &U::OtherClue)
        .field("LockerClue", &U::LockerClue)
        .field("OtherClueOkayButton", &U::OtherClueOkayButton)
        .field("LockerUI", &U::LockerUI)
        .field("RightRotate", &U::RightRotate)
        .field("LeftRotate", &U::LeftRotate)
        .field("FireBtn", &U::FireBtn)
        .field("IsPhoneCall", &U::IsPhoneCall)
        .field("Gameplaybutton", &U::Gameplaybutton)
        .field("StorePageAddress", &U::StorePageAddress)
        .field("GameplayVideoAddress", &U::GameplayVideoAddress)
        .op("PauseGame", &U::PauseGame)
        .op("ResumeGame", &U::ResumeGame)
        .op("GoToHome", &U::GoToHome)
        .op("RestartGame", &U::RestartGame)
        .op("CompleteMission", &U::CompleteMission)
        .op("FailMission", &U::FailMission)
        .op("Focus", static_cast<void (U::*)(bool)>(&U::Focus))
        .op("Focus", static_cast<void (U::*)()>(&U::Focus))
        .op("SetControls", &U::SetControls)
        .op("SetTimeScale", &U::SetTimeScale)
        .op("setting", &U::setting)
        .op("SetLowQuality", &U::SetLowQuality)
        .op("SetNormalQuality", &U::SetNormalQuality)
        .op("RateUs", &U::RateUs)
        .op("Getgameplay", &U::Getgameplay)
        .op("PlaySoundEffect", &U::PlaySoundEffect)
        .op("AccentSoundPlay", &U::AccentSoundPlay)
        .op("StopBackgroundMusic", &U::StopBackgroundMusic)
        .op("ClueInstruction", &U::ClueInstruction)
        .op("CustomeClues", &U::CustomeClues)
        // Scene wiring passes one argument: the wired form shows a memory read for the first time.
        .op("Memoryteller",
            std::function<void(U&, std::string)>([](U& u, std::string s) { u.Memoryteller(std::move(s), false); }))
        .op("SetInfo", &U::SetInfo)
        .op("PhoneCallInfo", &U::PhoneCallInfo)
        .op("AcquiredItemsShow", &U::AcquiredItemsShow)
        .op("ParrentChange", &U::ParrentChange)
        .op("Return", &U::Return)
        .op("ActiveLockerUI", &U::ActiveLockerUI)
        .op("lighterToogle", &U::lighterToogle)
        .op("Initialize", &U::Initialize);
}

// ---- frame ----

// The handlers hold the HUD weakly: a button that outlives the HUD then does nothing.
void UIManager::Start() {
    // Clearing first leaves one handler on the button. Two toggles on a single click would flip
    // IsActive twice and leave the lighter as it was.
    if (LighterButton) {
        LighterButton->onClick.RemoveAllListeners();
        LighterButton->onClick.AddListener(engine::Guarded(this, [](UIManager& hud) { hud.lighterToogle(); }));
    }
    if (Gameplaybutton) {
        Gameplaybutton->onClick.RemoveAllListeners();
        Gameplaybutton->onClick.AddListener(engine::Guarded(this, [](UIManager& hud) { hud.Getgameplay(); }));
    }
}

// While paused, whatever else set the time scale is overridden again every frame.
void UIManager::Update() {
    if (_isPaused) world().time().SetTimeScale(0);
}

// The flag does the lasting work: Update puts the scale back to 0 each frame while it is set, so
// SetTimeScale alone cannot end a pause.
void UIManager::PauseGame() {
    _isPaused = true;
    world().time().SetTimeScale(0);
    if (pausePanel) pausePanel->SetActive(true);
    PlaySoundEffect();
}

// The flag must be cleared along with the scale, or the next Update would stop time again. The
// scale becomes 1, not the value held before the pause: a game running at 0.5 resumes at 1.
void UIManager::ResumeGame() {
    _isPaused = false;
    world().time().SetTimeScale(1);
    if (pausePanel) pausePanel->SetActive(false);
    PlaySoundEffect();
}

// Scene loads go through the scene's loading component; a scene without one is a scene fault.
void UIManager::LoadThrough(const std::string& scene) {
    // Despite its name, this Instance never creates a component, so null is an ordinary result
    // here and is logged with the scene that was asked for. Repeated calls are not merged: each
    // one starts another load.
    if (LoadingScript* l = LoadingScript::Instance(world())) {
        l->LoadScene(scene);
        return;
    }
    world().log().Error("UIManager on \"" + gameObject().path() + "\": no active LoadingScript in the loaded scenes; \"" +
                        scene + "\" is not loaded");
}

void UIManager::GoToHome() {
    _isPaused = false;
    LoadThrough("MainMenu");
    PlaySoundEffect();
}

void UIManager::RestartGame() {
    // Cleared so that Update does not undo the scale of 1 set at the end of this method.
    _isPaused = false;
    LoadThrough("Controller");
    PlaySoundEffect();
    world().time().SetTimeScale(1);
}

// Stops time without setting _isPaused, so Update does not hold the scale at 0 and a later
// SetTimeScale takes effect. FailMission shows its panel and leaves time running.
void UIManager::CompleteMission(int cash) {
    if (missionCompletePanel) missionCompletePanel->SetActive(true);
    world().time().SetTimeScale(0);
    if (missionRewardText) missionRewardText->SetText(std::to_string(cash));
}

void UIManager::FailMission() {
    if (missionFailedPanel) missionFailedPanel->SetActive(true);
}

// No counter: the last call wins.
void UIManager::Focus(bool focus) {
    // The argument means focus on something other than play: true takes the controls from the
    // player, blocks the HUD group and makes it invisible, and false undoes all three. The group
    // stays active throughout, as only its alpha and input change.
    if (GameManager* gm = GameManager::Existing(world())) gm->PlayerControles(!focus);
    if (_canvasGroup) {
        _canvasGroup->interactable = !focus;
        _canvasGroup->alpha = focus ? 0.0f : 1.0f;
    }
}

// Does nothing. Wiring that calls Focus without an argument lands here and changes neither the
// controls nor the HUD.
void UIManager::Focus() {}

// The flag runs the opposite way to Focus: true gives control. Alpha is not touched, so the HUD
// stays visible while its buttons are blocked.
void UIManager::SetControls(bool status) {
    if (_canvasGroup) _canvasGroup->interactable = status;
    if (GameManager* gm = GameManager::Existing(world())) gm->PlayerControles(status);
}

void UIManager::SetTimeScale(float scale) { world().time().SetTimeScale(scale); }

void UIManager::setting() {
    if (SettingPanel) SettingPanel->SetActive(true);
}

void UIManager::SetLowQuality() {
    PlaySoundEffect();
    if (AudioManager* a = AudioManager::Existing(world())) a->LowQuality();
}

void UIManager::SetNormalQuality() {
    PlaySoundEffect();
    if (AudioManager* a = AudioManager::Existing(world())) a->NormalQuality();
}

// A string stored under the key takes precedence over the address set in the scene, which serves
// as the fallback when the key is missing.
std::string UIManager::Address(const char* key, const std::string& fallback) const {
    return world().settings().GetString(key, fallback);
}

void UIManager::RateUs() {
    world().application().OpenURL(Address(SettingsKeys::StorePageAddress, StorePageAddress));
    PlaySoundEffect();
}

void UIManager::Getgameplay() {
    PlaySoundEffect();
    world().application().OpenURL(Address(SettingsKeys::GameplayVideoAddress, GameplayVideoAddress));
}

void UIManager::PlaySoundEffect() { PlayAudio(SoundIds::ButtonClick); }

void UIManager::AccentSoundPlay() { PlayAudio(SoundIds::AccentMusic); }

void UIManager::StopBackgroundMusic() {
    if (AudioManager* a = AudioManager::Existing(world())) a->StopBackgroundMusic();
}

void UIManager::PlayAudio(SoundIds Id) {
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(Id);
}

// Binds the safe dial's rotate buttons: each click reaches the dial's operation once.
void UIManager::Initialize() {
    // The dial is looked up at the time of the call, so this has to run once an active dial is
    // loaded, and again if another dial replaces it.
    SafeDial* dial = world().FindObjectOfType<SafeDial>();
    if (!dial)
        world().log().Warning("UIManager on \"" + gameObject().path() +
                              "\": no active LockerCombination in the loaded scenes; the rotate buttons stay unbound");
    // The pointer to the rotate method is captured by value because the handler outlives this
    // call. The guard is on the dial, not the HUD: once the dial is gone, a click does nothing.
    auto bind = [&](engine::Button* b, void (SafeDial::*turn)()) {
        if (!b) return;
        // Runs even when no dial was found, so handlers from an earlier call do not stay on the
        // button.
        b->onClick.RemoveAllListeners();
        if (dial) b->onClick.AddListener(engine::Guarded(dial, [turn](SafeDial& d) { (d.*turn)(); }));
    };
    bind(LeftRotate.get(), &SafeDial::RotateLeft);
    bind(RightRotate.get(), &SafeDial::RotateRight);
}

// ---- notices (every wait is real time, so notices keep their timing while paused) ----

void UIManager::ClueInstruction(std::string Str) {
    // The call is a toggle. With the panel up, the next call closes it and ignores its text: after
    // "A" is shown, a call with "B" hides "A" and "B" never appears. A third call would show its
    // own text.
    if (IsInstructionShow) {
        if (CluePanel) CluePanel->SetActive(false);
        if (ClueText) ClueText->SetText("");
        IsInstructionShow = false;
        return;
    }
    if (ClueText) ClueText->SetText(Str);
    if (CluePanel) CluePanel->SetActive(true);
    // The okay button comes one real second after the panel, so the clue is on screen before that
    // button can dismiss it.
    StartRoutine(ActiveClueRemoveBtn());
    IsInstructionShow = true;
}

engine::Routine UIManager::ActiveClueRemoveBtn() {
    co_await Wait::Realtime(1);
    if (ClueOkayButton) ClueOkayButton->gameObject().SetActive(true);
}

// True selects OtherClue, false LockerClue. An unset OtherClue does not fall through to the locker
// clue. Either way the same okay button follows a second later.
void UIManager::CustomeClues(bool state) {
    if (state) {
        if (OtherClue) OtherClue->SetActive(true);
    } else if (LockerClue) {
        LockerClue->SetActive(true);
    }
    StartRoutine(ActiveOtherClueButton());
}

engine::Routine UIManager::ActiveOtherClueButton() {
    co_await Wait::Realtime(1);
    if (OtherClueOkayButton) OtherClueOkayButton->gameObject().SetActive(true);
}

// State true marks a memory seen before: its line is taken down and the count stays. False marks a
// new one, which goes through MemoryCount first.
void UIManager::Memoryteller(std::string Str, bool state) {
    if (MemoryTellerBg) MemoryTellerBg->SetActive(true);
    if (MemoryTellerText) MemoryTellerText->SetText(Str);
    if (state) StartRoutine(DeactivateMemoryText(true));
    else StartRoutine(MemoryCount(false));
}

// The test is made before the wait and the increment after it, so two memories read less than
// 2 s apart can both count past the total.
engine::Routine UIManager::MemoryCount(bool state) {
    if (MemoriesCount >= TotalMemoryCount) {
        // Every memory is counted already: the line goes the way a memory seen before does,
        // rather than staying on screen for good.
        StartRoutine(DeactivateMemoryText(true));
        co_return;
    }
    // With 2 of 5 counted, a new memory shows "3" at 2 s, its line starts to fade at 3 s and is
    // off at 3.5 s, then the counter starts to fade at 4.5 s and is off at 5 s.
    co_await Wait::Realtime(2);
    if (!state) MemoriesCount += 1;
    if (MemoriesCountBg) MemoriesCountBg->SetActive(true);
    if (MemoryCountText) MemoryCountText->SetText(std::to_string(MemoriesCount));
    StartRoutine(DeactivateMemoryText(state));
}

engine::Routine UIManager::DeactivateMemoryText(bool state) {
    co_await Wait::Realtime(1);
    if (MemoryTellerBg) engine::TweenAnimation::RestartOn(*MemoryTellerBg, "MemoryFader");
    // Half a second is left for the tween before its object is switched off. The reference is
    // tested again after each wait because the widget may have been destroyed meanwhile.
    co_await Wait::Realtime(0.5);
    if (MemoryTellerBg) MemoryTellerBg->SetActive(false);
    // A repeated memory never raised the counter, so there is nothing more to hide. When the count
    // has reached the total, the counter is left on screen.
    if (state || MemoriesCount >= TotalMemoryCount) co_return;
    co_await Wait::Realtime(1);
    if (MemoriesCountBg) engine::TweenAnimation::RestartOn(*MemoriesCountBg, "MemoryBG");
    co_await Wait::Realtime(0.5);
    if (MemoriesCountBg) MemoriesCountBg->SetActive(false);
}

void UIManager::SetInfo(std::string info) {
    if (InfoBg) InfoBg->SetActive(true);
    if (InfoText) InfoText->SetText(info);
    StartRoutine(HideInfoPanel(2));
}

// Differs from SetInfo only in staying 5 s instead of 2. It does not set IsPhoneCall: that flag
// has to be set elsewhere before the line is hidden for the call-end sound to play.
void UIManager::PhoneCallInfo(std::string Info) {
    if (InfoBg) InfoBg->SetActive(true);
    if (InfoText) InfoText->SetText(Info);
    StartRoutine(HideInfoPanel(5));
}

// Hide routines are never cancelled: the earliest pending one hides whatever line shows then.
engine::Routine UIManager::HideInfoPanel(float DelayTime) {
    // For example, SetInfo at 0 s and PhoneCallInfo at 1 s: the hide due at 2 s takes the phone
    // line down, and the one due at 6 s finds it already gone.
    co_await Wait::Realtime(DelayTime);
    if (InfoBg) InfoBg->SetActive(false);
    if (IsPhoneCall) PlayAudio(SoundIds::CallEnd);
    if (InfoText) InfoText->SetText("");
    // Cleared after the sound test, so one call ends with one sound even if further hides are
    // pending.
    IsPhoneCall = false;
}

void UIManager::AcquiredItemsShow(std::string Str) {
    if (AcquiredBg) {
        // Activated before the tween is restarted, since ReturnAcquired leaves the object inactive
        // after the previous item.
        AcquiredBg->SetActive(true);
        engine::TweenAnimation::RestartOn(*AcquiredBg, "AcquiredShow");
    }
    if (AcquiredText) AcquiredText->SetText(Str);
    StartRoutine(ReturnAcquired());
}

engine::Routine UIManager::ReturnAcquired() {
    co_await Wait::Realtime(4);
    if (AcquiredBg) engine::TweenAnimation::RestartOn(*AcquiredBg, "AcquiredOff");
    co_await Wait::Realtime(0.5);
    // The text is emptied only after the closing tween has had its half second, so the notice does
    // not go blank while leaving. As with the info line, an earlier pending return also closes a
    // newer item.
    if (AcquiredText) AcquiredText->SetText("");
    if (AcquiredBg) AcquiredBg->SetActive(false);
}

namespace {
// Re-parents a widget keeping its place on screen (its rect when it has one).
void Reparent(engine::GameObject& widget, engine::GameObject& parent) {
    if (auto* rt = widget.GetComponent<engine::RectTransform>()) rt->SetParent(&parent.transform(), true);
    else widget.transform().SetParent(&parent.transform(), true);
}
}  // namespace

// Moves the acquired notice under Canvas. Return puts it under the object of _canvasGroup, the
// group whose alpha and input Focus changes.
void UIManager::ParrentChange() {
    if (AcquiredBg && Canvas) Reparent(*AcquiredBg, *Canvas);
}

void UIManager::Return() {
    if (AcquiredBg && _canvasGroup) Reparent(*AcquiredBg, _canvasGroup->gameObject());
}

void UIManager::ActiveLockerUI() {
    if (LockerUI) LockerUI->SetActive(true);
}

// The flag, not the lighter's state, decides: the first press switches the lighter on.
void UIManager::lighterToogle() {
    PlayAudio(SoundIds::LighterActive);
    if (GameManager* gm = GameManager::Existing(world()))
        if (gm->lighter) gm->lighter->SetActive(!IsActive);
    // Stands outside both tests, so each press flips the flag even when there was no lighter to
    // switch.
    IsActive = !IsActive;
}

}  // namespace game
