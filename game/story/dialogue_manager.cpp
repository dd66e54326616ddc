#include "game/story/dialogue_manager.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/camera/camera_manager.h"
#include "game/hud/ui_manager.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void DialogueManager::Dialogue::Describe(engine::RecordBuilder<Dialogue>& r) {
    r.field("name", &Dialogue::name)
        .field("dialogue", &Dialogue::dialogue)
        .field("animationTrigger", &Dialogue::animationTrigger)
        .field("animator", &Dialogue::animator)
        .field("virtualCamera", &Dialogue::virtualCamera);
}

void DialogueManager::Describe(engine::TypeBuilder<DialogueManager>& t) {
    using D = DialogueManager;
    t.field("currentDialogueIndex", &D::currentDialogueIndex)
        .field("dialogues", &D::dialogues)
        .field("blendStyle_Start", &D::blendStyle_Start)
        .field("blendStyle_End", &D::blendStyle_End)
        .field("OnAllDialoguesEnd", &D::OnAllDialoguesEnd)
        .state("running", &D::running_)
        .op("TriggerDialogue", &D::TriggerDialogue);
}

void DialogueManager::Update() {
    if (world().get<engine::Input>().GetKeyDown(engine::Key::V)) TriggerDialogue();
}

// Only the style changes; the blend's seconds and curve stay as they are.
void DialogueManager::SetBlendStyle(engine::BlendStyle style) {
    CameraManager* cm = CameraManager::Instance(world());
    if (cm && cm->CameraBrain) cm->CameraBrain->defaultBlend.style = int(style);
}

void DialogueManager::TriggerDialogue() {
    // One conversation at a time: the panel and the continue button are shared. A trigger while
    // one runs (this one or another) is ignored, so no line is skipped and no conversation is
    // left hanging without its button; the running one goes on from the line it shows.
    engine::Ref<DialogueManager>& current = world().StaticSlot<DialogueManager>();
    if (current && current->running_) return;
    current = this;
    running_ = true;
    UIManager* ui = UIManager::Instance(world());
    if (ui->dialogueUI) ui->dialogueUI->SetActive(true);
    if (engine::Button* b = ui->continueButton_dialogue.get()) {
        // Code-registered handlers are replaced, so a button shared by several sequences
        // steps only the one that was triggered last; scene-wired calls stay.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(engine::Guarded(this, [](DialogueManager& d) {
            if (d.running_) d.DisplayNextDialogue();
        }));
    }
    SetBlendStyle(blendStyle_Start);
    if (ui->continueButton_dialogue) ui->continueButton_dialogue->gameObject().SetActive(true);
    DisplayNextDialogue();
}

void DialogueManager::DisplayNextDialogue() {
    UIManager* ui = UIManager::Instance(world());
    ui->Focus(true);
    if (currentDialogueIndex < 0 || currentDialogueIndex >= int(dialogues.size())) {
        EndDialogue();
        return;
    }
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::ButtonClick);
    const Dialogue& d = dialogues[size_t(currentDialogueIndex)];
    if (ui->dialogueText) ui->dialogueText->SetText(d.dialogue);
    if (ui->dialogueText_Title) ui->dialogueText_Title->SetText(d.name);
    SwitchCamera(d.virtualCamera.get());
    for (const Dialogue& other : dialogues)
        if (other.animator) other.animator->CrossFadeInFixedTime("idle", 0.2f);
    if (d.animator) d.animator->CrossFadeInFixedTime(d.animationTrigger, 0.1f);
    currentDialogueIndex += 1;
}

// The target is switched off with the others first, so switching it on again makes it the most
// recently activated camera: it wins over a gameplay camera of equal priority.
void DialogueManager::SwitchCamera(engine::VirtualCamera* targetCamera) {
    engine::Ref<engine::VirtualCamera> target(targetCamera);
    for (const Dialogue& d : dialogues)
        if (d.virtualCamera) d.virtualCamera->gameObject().SetActive(false);
    if (target) target->gameObject().SetActive(true);
}

void DialogueManager::EndDialogue() {
    UIManager* ui = UIManager::Instance(world());
    ui->Focus(false);
    if (ui->dialogueUI) ui->dialogueUI->SetActive(false);
    SwitchCamera(nullptr);
    SetBlendStyle(blendStyle_End);
    currentDialogueIndex = 0;
    running_ = false;
    engine::Ref<DialogueManager>& current = world().StaticSlot<DialogueManager>();
    if (current.get() == this) current = nullptr;
    OnAllDialoguesEnd.Invoke();
}

}  // namespace game
