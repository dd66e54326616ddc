#pragma once
// The level-selection screen: one button per level, shown completed, next or locked from the
// stored "UnlockLevel"; choosing one stores its index under "Activity" and loads the gameplay
// scene. Each level button carries, as its first three children, the completed image, the lock
// image and the outline (the layout contract AssignUIValues and the scene check rely on).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace engine {
class GameObject;
class TypeRegistry;
template <class T> class RecordBuilder;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

struct levelsdata {
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> lockImg;
    engine::Ref<engine::GameObject> completedImg;
    engine::Ref<engine::GameObject> _outline;
    static void Describe(engine::RecordBuilder<levelsdata>& r);
};

class LevelSelection : public engine::Behaviour {
private:
    std::vector<levelsdata> levels;
    engine::Ref<engine::GameObject> content;

public:
    // The store page address; "StorePageAddress" in the settings store, when present,
    // overrides it. Only http and https addresses are opened.
    std::string StorePageAddress = "https://darkhouse.example/store";

    void Select(int index);
    void GoHome();
    void RateUS();
    void PlaySoundEffect();
    // Binds the level rows to the buttons under `content`, in hierarchy order (active ones).
    void AssignUIValues();

    const std::vector<levelsdata>& Levels() const { return levels; }
    engine::GameObject* Content() const { return content.get(); }

    void Start() override;
    static void Describe(engine::TypeBuilder<LevelSelection>& t);
};

// Scene-data faults: a level row without a button, a button whose first three children are not
// the row's completed image, lock image and outline in that order, and a content holding more
// buttons than there are rows.
void registerLevelSelectionCheck(engine::TypeRegistry& types);

}  // namespace game
