/*
 * Runs a safe's dial lock as a sequence of signed turn counts. RotateLeft and RotateRight check
 * each press against the current entry, count it and turn the dial; a full count goes to
 * ProceedToNextStep, which moves on or unlocks, and a wrong direction goes to WrongStep, which
 * starts the sequence over. All of them share currentStep and currentPressCount, which must be
 * reset together.
 */
#include "game/interaction/locker_combination.h"

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/common/scene_check.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/safe_locker.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void LockerCombination::Describe(engine::TypeBuilder<LockerCombination>& t) {
    using L = LockerCombination;
    t.field("combination", &L::combination)
        .field("currentStep", &L::currentStep)
        .field("currentPressCount", &L::currentPressCount)
        .field("feedbackText", &L::feedbackText)
        .field("LockerObject", &L::LockerObject)
        .field("CamFocus", &L::CamFocus)
        .field("LockerDoor", &L::LockerDoor)
        .field("PressCount", &L::PressCount)
        .op("RotateLeft", &L::RotateLeft)
        .op("RotateRight", &L::RotateRight)
        .op("ResetLocker", &L::ResetLocker)
        .op("EndFocus", &L::EndFocus);
}

// A step index outside the list (a negative one is possible from scene data) has no entry.
const int* LockerCombination::CurrentEntry() const {
    // The negative test comes first because the cast would turn -1 into a huge index. A step equal
    // to the list's size, as after the last entry, has no entry either.
    if (currentStep < 0 || size_t(currentStep) >= combination.size()) return nullptr;
    return &combination[size_t(currentStep)];
}

void LockerCombination::RotateLeft() {
    const int* entry = CurrentEntry();
    // A negative entry asks for left turns, so a zero or positive one makes this press wrong.
    if (!entry || *entry >= 0) {
        WrongStep();
        return;
    }
    // Left presses count downward to meet the negative entry: for -3 the count runs -1, -2, -3 and
    // the third press completes the step.
    currentPressCount -= 1;
    if (PressCount) PressCount->SetText("Left =" + std::to_string(currentPressCount));
    PlayAudio(SoundIds::SafeLockerOpen);
    if (feedbackText) feedbackText->gameObject().SetActive(false);
    RotateLockerObject(-1);
    if (currentPressCount == *entry) ProceedToNextStep();
}

void LockerCombination::RotateRight() {
    const int* entry = CurrentEntry();
    // The mirror of the left turn: only entries of 1 or more accept a right press, and the count
    // climbs to meet them.
    if (!entry || *entry < 1) {
        WrongStep();
        return;
    }
    PlayAudio(SoundIds::SafeLockerOpen);
    currentPressCount += 1;
    if (PressCount) PressCount->SetText("Right =" + std::to_string(currentPressCount));
    if (feedbackText) feedbackText->gameObject().SetActive(false);
    RotateLockerObject(+1);
    // The step moves on at the exact count, so one press too many is judged against the next
    // entry: after 2 of 2, a third right press is wrong if a left entry follows.
    if (currentPressCount == *entry) ProceedToNextStep();
}

void LockerCombination::RotateLockerObject(int direction) {
    if (!LockerObject) return;
    // The notch is multiplied on the right, so the dial turns about its own forward axis on top of
    // the turns already made.
    LockerObject->SetLocalRotation(LockerObject->localRotation() *
                                   engine::math::AngleAxis(float(direction) * kNotchDegrees, engine::math::kForward));
}

void LockerCombination::ProceedToNextStep() {
    currentStep += 1;
    currentPressCount = 0;
    // For {2, -1}, two right presses give step 1 and one left press gives step 2, which equals the
    // size and unlocks.
    if (size_t(currentStep) == combination.size()) {
        if (PressCount) PressCount->gameObject().SetActive(false);
        UnlockLocker();
        return;
    }
    if (feedbackText) {
        // The press that completed the step has just hidden this text, so it must be shown again.
        // The number is the count of finished steps, as currentStep has already advanced.
        feedbackText->gameObject().SetActive(true);
        feedbackText->SetText("Step " + std::to_string(currentStep) + " complete. Next step!");
    }
}

void LockerCombination::WrongStep() {
    if (feedbackText) feedbackText->gameObject().SetActive(true);
    world().log().Info(kWrongMove);
    // The reset writes its own message, so the wrong-move text has to be set after it or it would
    // be overwritten.
    ResetLocker();
    if (feedbackText) feedbackText->SetText(kWrongMove);
    PlayAudio(SoundIds::WrongStepSafe);
}

void LockerCombination::ResetLocker() {
    if (PressCount) PressCount->SetText("");
    currentStep = 0;
    currentPressCount = 0;
    if (feedbackText) feedbackText->SetText("Locker Reset.");
    // A fixed rotation, not the one the dial had in the scene, so the dial should be authored to
    // start from this pose.
    if (LockerObject) LockerObject->SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void LockerCombination::EndFocus() {
    if (CamFocus) CamFocus->FocusEnd();
    if (UIManager* ui = UIManager::Existing(world()))
        if (ui->LockerUI) ui->LockerUI->SetActive(false);
}

void LockerCombination::UnlockLocker() {
    if (feedbackText) feedbackText->SetText("Locker Unlocked!");
    EndFocus();
    // Without a door the lock still ends the focus and sounds, but there is nothing to swing and
    // the safe is not looked up.
    if (!LockerDoor) {
        PlayAudio(SoundIds::SafeOpen);
        return;
    }
    world().get<engine::Tweens>().Rotate(*LockerDoor, engine::Vec3(0, kDoorOpenHeading, 0), kDoorSwingSeconds,
                                         engine::RotateMode::Shortest);
    engine::GameObject& door = LockerDoor->gameObject();
    // The safe and the box collider are searched for upward from the door, and both are switched
    // off at once while the door is still swinging.
    if (SafeLocker* safe = door.GetComponentInParent<SafeLocker>()) safe->canInteract = false;
    if (engine::BoxCollider* box = door.GetComponentInParent<engine::BoxCollider>()) box->SetEnabled(false);
    PlayAudio(SoundIds::SafeOpen);
}

void LockerCombination::PlayAudio(SoundIds Id) {
    if (AudioManager* audio = AudioManager::Existing(world())) audio->PlaySoundEffect(Id);
}

void registerLockerCombinationCheck(engine::TypeRegistry& types) {
    AddSceneCheck<LockerCombination>(
        types, [](const LockerCombination& lock, const std::string& where, std::vector<std::string>& errors) {
            // With no entries CurrentEntry returns null on every press, so each one ends in
            // WrongStep.
            if (lock.combination.empty()) {
                errors.push_back(where +
                                 ": LockerCombination.combination is empty; every press is a wrong move and the safe "
                                 "can never open");
                return;
            }
            // A zero fits neither direction: left needs an entry below 0 and right needs at least
            // 1. Every such entry is reported, not just the first.
            for (size_t i = 0; i < lock.combination.size(); ++i)
                if (lock.combination[i] == 0)
                    errors.push_back(where + ": LockerCombination.combination[" + std::to_string(i) +
                                     "] is 0; no press completes that step, so the safe can never open");
        });
}

}  // namespace game
