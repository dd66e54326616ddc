#pragma once
// The safe's dial puzzle, one per gameplay scene: the HUD's rotate buttons turn the dial a notch
// at a time, and the combination is a list of steps, each a signed count of notches (negative:
// left presses, positive: right presses). A press the wrong way starts the puzzle over; the
// last step ends the close-up, closes the panel and swings the safe door open.
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_focus.h"
#include "game/common/safe_dial.h"
#include "game/common/singleton.h"
#include "game/common/sound_ids.h"

namespace engine {
class TypeRegistry;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class LockerCombination : public singleton<LockerCombination, SafeDial> {
public:
    // Fields in class order.
    std::vector<int> combination = {-3, 4, -2};  // scene data normally gives the real steps
    int currentStep = 0;
    int currentPressCount = 0;
    engine::Ref<engine::Text> feedbackText;
    engine::Ref<engine::Transform> LockerObject;  // the dial
    engine::Ref<CameraFocus> CamFocus;            // set by the safe at each press
    engine::Ref<engine::Transform> LockerDoor;    // its object or an ancestor holds the SafeLocker
    engine::Ref<engine::Text> PressCount;

    void RotateLeft() override;
    void RotateRight() override;
    // Back to the first step with the dial at rest.
    void ResetLocker();
    // Ends the close-up and hides the locker panel; the puzzle keeps its state.
    void EndFocus();

    static void Describe(engine::TypeBuilder<LockerCombination>& t);

    static constexpr float kNotchDegrees = 10;
    static constexpr float kDoorSwingSeconds = 1;
    static constexpr float kDoorOpenHeading = -90;
    static constexpr const char* kWrongMove = "Wrong move! Try again.";

private:
    void RotateLockerObject(int direction);
    void ProceedToNextStep();
    void UnlockLocker();
    void WrongStep();
    void PlayAudio(SoundIds Id);
    // combination[currentStep], or nothing once past the last step.
    const int* CurrentEntry() const;
};

// Scene-data fault: a combination the dial can never complete (empty, or with a 0 step).
void registerLockerCombinationCheck(engine::TypeRegistry& types);

}  // namespace game
