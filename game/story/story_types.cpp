#include "game/story/story_types.h"

#include "engine/core/type_registry.h"
#include "game/story/dialogue_manager.h"
#include "game/story/show_text_manager.h"

namespace game {

void registerStoryTypes(engine::TypeRegistry& types) {
    types.record<DialogueManager::Dialogue>("Dialogue");
    types.add<DialogueManager>("DialogueManager");
    types.record<Vessatext>("Vessatext");
    types.add<ShowTextManager>("ShowTextManager");
}

}  // namespace game
