#include "game/story/story_types.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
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

// Every speaker returns to "idle" at each line and plays its line's state.
void CheckDialogue(const DialogueManager& d, const std::string& where, std::vector<std::string>& errors) {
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

}  // namespace

void registerStoryTypes(engine::TypeRegistry& types) {
    types.record<DialogueManager::Dialogue>("Dialogue");
    types.add<DialogueManager>("DialogueManager");
    types.record<Vessatext>("Vessatext");
    types.add<ShowTextManager>("ShowTextManager");

    types.addSceneCheck([](const engine::Scene& scene, std::vector<std::string>& errors) {
        std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& go) {
            const std::string where = scene.file + ": " + go.path();
            for (const ShowTextManager* s : go.GetComponents<ShowTextManager>()) CheckSpeech(*s, where, errors);
            for (const DialogueManager* d : go.GetComponents<DialogueManager>()) CheckDialogue(*d, where, errors);
            for (const auto& c : go.children()) visit(*c);
        };
        for (const auto& r : scene.roots()) visit(*r);
    });
}

}  // namespace game
