#pragma once
// A dialogue sequence: lines with a speaker's name, a text, a virtual camera that frames the
// speaker and an animator state for the speaker, stepped with the HUD's continue button. The
// camera brain cuts or blends from line to line; the HUD and the player's control are off
// until the click that finds no line left.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/blend_definition.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace engine {
template <class T> class RecordBuilder;
template <class T> class TypeBuilder;
class CameraBrain;
}  // namespace engine

namespace game {

class DialogueManager : public engine::Behaviour {
public:
    struct Dialogue {
        std::string name;              // the speaker, shown as the title
        std::string dialogue;          // the line
        std::string animationTrigger;  // the state the speaker cross-fades to
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::VirtualCamera> virtualCamera;
        static void Describe(engine::RecordBuilder<Dialogue>& r);
    };

    int currentDialogueIndex = 0;
    std::vector<Dialogue> dialogues;
    engine::BlendStyle blendStyle_Start = engine::BlendStyle::Cut;
    engine::BlendStyle blendStyle_End = engine::BlendStyle::Cut;
    engine::EventList OnAllDialoguesEnd;

    // Starts the sequence; ignored while this or another sequence runs (the running one goes on).
    void TriggerDialogue();
    bool isRunning() const { return running_; }

    void Update() override;
    static void Describe(engine::TypeBuilder<DialogueManager>& t);

private:
    void DisplayNextDialogue();
    void SwitchCamera(engine::VirtualCamera* targetCamera);
    void EndDialogue();
    void SetBlendStyle(engine::BlendStyle style);

    bool running_ = false;  // from TriggerDialogue to EndDialogue
};

}  // namespace game
