/*
 * Shows which levels are open, stores the chosen one and asks the loading script for the next
 * scene. Start derives the look of the rows from the stored unlock level, which ActivityManager
 * raises when the newest level is completed. AssignUIValues fills the rows from the buttons under
 * content, and the scene check tests the same child order and row count on the scene data. Clicks
 * and page opening go through settings_sliders.
 */
#include "game/menus/level_selection.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/common/scene_check.h"
#include "game/common/settings_keys.h"
#include "game/frame/loading_script.h"
#include "game/menus/settings_sliders.h"

namespace game {

void levelsdata::Describe(engine::RecordBuilder<levelsdata>& r) {
    r.field("btn", &levelsdata::btn)
        .field("lockImg", &levelsdata::lockImg)
        .field("completedImg", &levelsdata::completedImg)
        .field("_outline", &levelsdata::_outline);
}

// The rows and content are private; as a member, this method can still take their addresses for
// registration.
void LevelSelection::Describe(engine::TypeBuilder<LevelSelection>& t) {
    using L = LevelSelection;
    t.field("levels", &L::levels)
        .field("content", &L::content)
        .field("StorePageAddress", &L::StorePageAddress)
        .op("Select", &L::Select)
        .op("GoHome", &L::GoHome)
        .op("RateUS", &L::RateUS)
        .op("PlaySoundEffect", &L::PlaySoundEffect)
        .op("AssignUIValues", &L::AssignUIValues);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Without a loading script the request is only logged, and the current scene stays.
void Load(engine::World& world, const char* scene) {
    if (LoadingScript* l = LoadingScript::Instance(world)) l->LoadScene(scene);
    else world.log().Error(std::string("LevelSelection: no LoadingScript in the scene to load \"") + scene + "\"");
}

}  // namespace

// Locks every row first, then opens those up to the stored unlock level u. With 5 rows and u = 2,
// rows 0 and 1 show as completed, row 2 is open with its outline, and rows 3 and 4 stay locked.
// Completing the last level makes u equal to the row count: all rows then show as completed and
// none is outlined.
void LevelSelection::Start() {
    const int n = int(levels.size());
    const int u = world().settings().GetInt(SettingsKeys::UnlockLevel, 0);
    for (auto& l : levels) {
        if (l.btn) l.btn->interactable = false;
        SetActive(l.lockImg, true);
        SetActive(l.completedImg, false);
        SetActive(l._outline, false);
    }
    for (int i = 0; i <= u && i < n; ++i) {
        if (levels[i].btn) levels[i].btn->interactable = true;
        SetActive(levels[i].lockImg, false);
        SetActive(levels[i].completedImg, true);
    }
    // The newest open level is still to be played, so it swaps the completed image set by the loop
    // above for the outline. The range test keeps levels[u] valid when u lies past the last row.
    if (u >= 0 && u < n) {
        SetActive(levels[u]._outline, true);
        SetActive(levels[u].completedImg, false);
    }
}

void LevelSelection::Select(int index) {
    // Stored before the load, because the activity manager of the gameplay scene reads this key to
    // choose its activity. It compares the value with LevelIndex, not with a row position.
    world().settings().SetInt(SettingsKeys::Activity, index);
    Load(world(), "ToonGameplay");
    PlaySoundEffect();
}

void LevelSelection::GoHome() {
    Load(world(), "MainMenu");
    PlaySoundEffect();
}

void LevelSelection::RateUS() {
    settings_sliders::OpenAddress(world(), SettingsKeys::StorePageAddress, StorePageAddress);
    PlaySoundEffect();
}

void LevelSelection::PlaySoundEffect() { settings_sliders::PlayClick(world()); }

// A button without three children leaves the missing images unbound; buttons beyond the rows
// are left out with an error (the rows are not resized).
void LevelSelection::AssignUIValues() {
    if (!content) return;
    const std::vector<engine::Button*> buttons = content->GetComponentsInChildren<engine::Button>();
    if (buttons.size() > levels.size())
        world().log().Error("LevelSelection: " + std::to_string(buttons.size()) + " level buttons under \"" +
                            content->path() + "\" but " + std::to_string(levels.size()) +
                            " level rows; the buttons past the last row are left unbound");
    // Stops at the shorter of the two lists; rows past the last button keep the bindings they had.
    for (size_t k = 0; k < buttons.size() && k < levels.size(); ++k) {
        const auto& kids = buttons[k]->gameObject().children();
        levels[k].btn = buttons[k];
        // Child order is completed, lock, outline, which differs from the field order in
        // levelsdata, where the lock image comes first.
        levels[k].completedImg = kids.size() > 0 ? kids[0].get() : nullptr;
        levels[k].lockImg = kids.size() > 1 ? kids[1].get() : nullptr;
        levels[k]._outline = kids.size() > 2 ? kids[2].get() : nullptr;
    }
}

// Applies the binding rules of AssignUIValues to the stored scene data, so rows wired by hand must
// match what that method would bind.
void registerLevelSelectionCheck(engine::TypeRegistry& types) {
    AddSceneCheck<LevelSelection>(types, [](const LevelSelection& s, const std::string& where,
                                            std::vector<std::string>& errors) {
        const auto& rows = s.Levels();
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::string row = where + ": LevelSelection.levels row " + std::to_string(k);
            if (!rows[k].btn) {
                errors.push_back(row + " has no button; that level cannot be chosen");
                // The remaining tests read the button's children, so a row without a button ends
                // here.
                continue;
            }
            const engine::GameObject& button = rows[k].btn->gameObject();
            const auto& kids = button.children();
            // The position in this array is the expected child index. The images are held by
            // reference, which is valid because the rows outlive the loop body.
            const struct {
                const char* field;
                const engine::Ref<engine::GameObject>& image;
            } contract[] = {{"completedImg", rows[k].completedImg}, {"lockImg", rows[k].lockImg}, {"_outline", rows[k]._outline}};
            for (size_t c = 0; c < 3; ++c) {
                const engine::GameObject* child = c < kids.size() ? kids[c].get() : nullptr;
                const engine::GameObject* image = contract[c].image.get();
                // Two nulls also count as a match: a button with only two children passes when the
                // row's outline is unset. If the outline is set, or a third child exists but is
                // not the bound one, the row is reported.
                if (child == image) continue;
                errors.push_back(row + ": button \"" + button.path() + "\" child " + std::to_string(c) + " must be its " +
                                 contract[c].field + " (completed image, lock image, outline in that order); it is " +
                                 (child ? "\"" + child->name() + "\"" : std::string("missing")) + ", the row's " +
                                 contract[c].field + " is " + (image ? "\"" + image->name() + "\"" : std::string("unset")));
            }
        }
        if (const engine::GameObject* content = s.Content()) {
            // Passing true counts inactive buttons as well, whereas AssignUIValues binds the
            // active ones. Six buttons with one inactive over 5 rows are therefore reported here,
            // though the binding would fit.
            const size_t buttons = content->GetComponentsInChildren<engine::Button>(true).size();
            if (buttons > rows.size())
                errors.push_back(where + ": LevelSelection.content \"" + content->path() + "\" holds " +
                                 std::to_string(buttons) + " level buttons but levels has " + std::to_string(rows.size()) +
                                 " rows; the buttons past the last row would stay unbound");
        }
    });
}

}  // namespace game
