#include "game/story/story_types.h"

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "game/camera/timeline_controller.h"
#include "game/camera/timeline_events.h"
#include "game/common/scene_check.h"
#include "game/story/dialogue_manager.h"
#include "game/story/show_text_manager.h"

namespace game {

namespace {

// The speech counter indexes the lines: a start value or a maximum past them would show a line
// that is not there.
void CheckSpeech(const ShowTextManager& s, const std::string& where, std::vector<std::string>& errors) {
    const int n = int(s.vessatext.size());
    if (n == 0) {
        errors.push_back(where + ": ShowTextManager.vessatext has no lines");
        return;
    }
    const std::string last = std::to_string(n - 1);
    if (s.count < 0 || s.count >= n)
        errors.push_back(where + ": ShowTextManager.count " + std::to_string(s.count) + " is not a line (0 to " + last + ")");
    if (s.MaxVessasTextCount < 0 || s.MaxVessasTextCount >= n)
        errors.push_back(where + ": ShowTextManager.MaxVessasTextCount " + std::to_string(s.MaxVessasTextCount) +
                         " is not a line (0 to " + last + ")");
    else if (s.count > s.MaxVessasTextCount)
        errors.push_back(where + ": ShowTextManager.count " + std::to_string(s.count) + " starts past MaxVessasTextCount " +
                         std::to_string(s.MaxVessasTextCount) + ", so it would count past the lines");
}

// Every speaker returns to "idle" at each line and plays its line's state. A sequence starts at
// currentDialogueIndex: past the last line it closes at once, but below 0 there is no line.
void CheckDialogue(const DialogueManager& d, const std::string& where, std::vector<std::string>& errors) {
    if (d.currentDialogueIndex < 0)
        errors.push_back(where + ": DialogueManager.currentDialogueIndex " + std::to_string(d.currentDialogueIndex) +
                         " is below the first line (0)");
    for (size_t i = 0; i < d.dialogues.size(); ++i) {
        const DialogueManager::Dialogue& line = d.dialogues[i];
        const engine::Animator* a = line.animator.get();
        if (!a) continue;
        const std::string at = where + ": DialogueManager.dialogues[" + std::to_string(i) + "]";
        if (!a->HasState(line.animationTrigger))
            errors.push_back(at + ".animationTrigger \"" + line.animationTrigger + "\" is not a state of " +
                             a->gameObject().path() + "'s animator");
        if (!a->HasState("idle"))
            errors.push_back(at + ".animator on " + a->gameObject().path() +
                             " has no state \"idle\", which the speakers return to");
    }
}

// A cutscene needs its director. Its events object is enabled by the cutscene and disabled at the
// end; one already active as the scene loads would switch cutscene mode on (control off, HUD
// hidden) with nothing playing to switch it off.
void CheckCutscene(const TimelineController& c, const std::string& where, std::vector<std::string>& errors) {
    if (!c.playableDirector)
        errors.push_back(where + ": TimelineController.playableDirector is not set, so the cutscene cannot play");
}

void CheckCutsceneEvents(const TimelineEvents& e, const std::string& where, std::vector<std::string>& errors) {
    if (&e != e.gameObject().GetComponent<TimelineEvents>() || !e.enabled()) return;
    for (const engine::GameObject* o = &e.gameObject(); o; o = o->parent())
        if (!o->activeSelf()) return;
    errors.push_back(where + ": TimelineEvents is active when the scene loads, so cutscene mode would start with the "
                             "scene; leave its object inactive for its cutscene to enable");
}

}  // namespace

void registerStoryTypes(engine::TypeRegistry& types) {
    types.record<DialogueManager::Dialogue>("Dialogue");
    types.add<DialogueManager>("DialogueManager");
    types.record<Vessatext>("Vessatext");
    types.add<ShowTextManager>("ShowTextManager");

    AddSceneCheck<ShowTextManager>(types, CheckSpeech);
    AddSceneCheck<DialogueManager>(types, CheckDialogue);
    AddSceneCheck<TimelineController>(types, CheckCutscene);
    AddSceneCheck<TimelineEvents>(types, CheckCutsceneEvents);
}

}  // namespace game
