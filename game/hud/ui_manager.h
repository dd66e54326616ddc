#pragma once
// The gameplay scene's HUD: the HUD group that scripted moments hide and restore, pause and the
// result panels, settings and quality, the two web addresses, sounds, and the notices props and
// story triggers show (clues, memories, info and phone lines, the acquired notice, the locker
// panel, the lighter toggle).
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/common/singleton.h"
#include "game/common/sound_ids.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class UIManager : public singleton<UIManager> {
public:
    // Fields in class order.
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Button> LighterButton;
    engine::Ref<engine::GameObject> _crossHair;

private:
    bool _isPaused = false;

public:
    engine::Ref<engine::GameObject> Canvas;
    engine::Ref<engine::GameObject> dialogueUI;
    engine::Ref<engine::Text> dialogueText;
    engine::Ref<engine::Text> dialogueText_Title;
    engine::Ref<engine::Button> continueButton_dialogue;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::Text> missionRewardText;
    engine::Ref<engine::GameObject> missionCompletePanel;
    engine::Ref<engine::GameObject> missionFailedPanel;
    engine::Ref<engine::GameObject> CluePanel;
    engine::Ref<engine::Text> ClueText;
    engine::Ref<engine::Button> ClueOkayButton;
    bool IsInstructionShow = false;
    engine::Ref<engine::GameObject> MemoriesCountBg;
    engine::Ref<engine::Text> MemoryCountText;

private:
    int MemoriesCount = 0;
    int TotalMemoryCount = 4;

public:
    engine::Ref<engine::GameObject> MemoryTellerBg;
    engine::Ref<engine::Text> MemoryTellerText;
    engine::Ref<engine::GameObject> SettingPanel;
    engine::Ref<engine::GameObject> InfoBg;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::GameObject> AcquiredBg;
    engine::Ref<engine::Text> AcquiredText;

private:
    bool IsActive = false;

public:
    engine::Ref<engine::GameObject> OtherClue;
    engine::Ref<engine::GameObject> LockerClue;
    engine::Ref<engine::Button> OtherClueOkayButton;
    engine::Ref<engine::GameObject> LockerUI;
    engine::Ref<engine::Button> RightRotate;
    engine::Ref<engine::Button> LeftRotate;
    engine::Ref<engine::Button> FireBtn;
    bool IsPhoneCall = false;
    engine::Ref<engine::Button> Gameplaybutton;
    // The two web addresses. Scene data gives the packager's; the settings keys
    // "StorePageAddress" and "GameplayVideoAddress", when present, override them.
    std::string StorePageAddress = "https://darkhouse.example/store";
    std::string GameplayVideoAddress = "https://darkhouse.example/gameplay";

    // Frame.
    void PauseGame();
    void ResumeGame();
    void GoToHome();
    void RestartGame();
    void CompleteMission(int cash);
    void FailMission();
    void Focus(bool focus);
    void Focus();
    void SetControls(bool status);
    void SetTimeScale(float scale);
    void setting();
    void SetLowQuality();
    void SetNormalQuality();
    void RateUs();
    void Getgameplay();
    void PlaySoundEffect();
    void AccentSoundPlay();
    // Frees the audio manager's music channel (it ignores new music while busy), for scene
    // wiring, which cannot name the audio manager: it lives in the first scene.
    void StopBackgroundMusic();

    // Notices and panels.
    void ClueInstruction(std::string Str);
    void CustomeClues(bool state);
    void Memoryteller(std::string Str, bool state);
    void SetInfo(std::string info);
    void PhoneCallInfo(std::string Info);
    void AcquiredItemsShow(std::string Str);
    void ParrentChange();
    void Return();
    void ActiveLockerUI();
    void lighterToogle();

    bool isPaused() const { return _isPaused; }
    int memoriesCount() const { return MemoriesCount; }
    int totalMemoryCount() const { return TotalMemoryCount; }
    bool lighterOn() const { return IsActive; }

    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<UIManager>& t);

    // Binds the locker panel's rotate buttons to the safe dial's RotateLeft and RotateRight.
    // Nothing in the game calls it: the HUD's scene wiring does (it is registered for that),
    // and calling it again replaces the binding, so each click reaches the dial once.
    void Initialize();

private:
    void PlayAudio(SoundIds Id);
    void LoadThrough(const std::string& scene);
    std::string Address(const char* key, const std::string& fallback) const;
    engine::Routine ActiveClueRemoveBtn();
    engine::Routine ActiveOtherClueButton();
    engine::Routine MemoryCount(bool state);
    engine::Routine DeactivateMemoryText(bool state);
    engine::Routine HideInfoPanel(float DelayTime);
    engine::Routine ReturnAcquired();
};

}  // namespace game
