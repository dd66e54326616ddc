#pragma once
// The antagonist's speech: a short voice line typed into the speech panel, optionally followed
// by a second text, while the look-at detector's interaction is paused. Every wait runs on real
// time, so a line keeps its timing while the game is paused. The line counter advances only
// once the player carries the lighter.
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/common/singleton.h"
#include "game/common/sound_ids.h"
#include "game/common/speech_lines.h"

namespace engine {
template <class T> class RecordBuilder;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

struct Vessatext {
    std::string Text_1;
    std::string Text_2;
    bool IsSecondDilogue = false;  // Text_2 follows Text_1
    static void Describe(engine::RecordBuilder<Vessatext>& r);
};

class ShowTextManager : public singleton<ShowTextManager, SpeechLines> {
public:
    std::vector<Vessatext> vessatext;
    int count = 0;
    int MaxVessasTextCount = 0;
    engine::Ref<engine::GameObject> VessaDialogueBg;
    engine::Ref<engine::Text> Text;

    void ShowText();
    // Shows the current line; ignored while a line is on screen.
    void ActiveDialogues() override;
    void CountAdd();

    bool isPlaying() const { return Playing; }

    static void Describe(engine::TypeBuilder<ShowTextManager>& t);

    // Seconds each text takes to type, and how long a last text stays after it is typed.
    static constexpr float kTypeSeconds = 3;
    static constexpr float kHoldSeconds = 3;

private:
    void PlayAudio(SoundIds Id);
    void HandleAudio(bool state);
    void TypeInto(const std::string& full);
    void CloseLine();
    engine::Routine SecondDialogue();

    bool Playing = false;
    engine::Tween typing_;  // the text being typed
};

}  // namespace game
