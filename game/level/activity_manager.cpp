/*
 * Picks the activity whose level index equals the stored one, starts it, and later completes or
 * fails it. Start and the environment loader both reach LoadNextActivity through Initialize, and
 * it records its choice in currentActivity. The complete and fail calls act on that row and do
 * nothing while it holds no activity. The delayed overloads wait in a routine and then call the
 * immediate ones.
 */
#include "game/level/activity_manager.h"

#include "engine/core/type_registry.h"
#include "game/common/settings_keys.h"

namespace game {

void ActivityData::Describe(engine::RecordBuilder<ActivityData>& r) {
    r.field("LevelIndex", &ActivityData::LevelIndex).field("Activity", &ActivityData::Activity);
}

// Completion and failure are overloaded, so each cast picks the overload whose address is taken;
// both overloads are registered under one name.
void ActivityManager::Describe(engine::TypeBuilder<ActivityManager>& t) {
    using M = ActivityManager;
    t.field("Env", &M::Env)
        .field("Activities", &M::Activities)
        .field("currentActivity", &M::currentActivity)
        .op("Initialize", &M::Initialize)
        .op("LoadNextActivity", &M::LoadNextActivity)
        .op("CompleteCurrentActivity", static_cast<void (M::*)()>(&M::CompleteCurrentActivity))
        .op("CompleteCurrentActivity", static_cast<void (M::*)(float)>(&M::CompleteCurrentActivity))
        .op("FailCurrentActivity", static_cast<void (M::*)()>(&M::FailCurrentActivity))
        .op("FailCurrentActivity", static_cast<void (M::*)(float)>(&M::FailCurrentActivity))
        .op("ShowInfo", &M::ShowInfo);
}

void ActivityManager::Start() {
    world().time().SetTimeScale(1);
    Initialize();
}

void ActivityManager::Initialize() {
    if (Env) Env->SetActive(true);
    LoadNextActivity();
}

// The first row with the stored level index wins, so a later duplicate is not started. With no
// matching row, or one whose activity is unset, the listed activities stay inactive and
// currentActivity keeps its former value.
void ActivityManager::LoadNextActivity() {
    for (auto& row : Activities)
        if (row.Activity) row.Activity->gameObject().SetActive(false);
    const int level = world().settings().GetInt(SettingsKeys::Activity, 0);
    for (auto& row : Activities) {
        if (row.LevelIndex != level) continue;
        if (!row.Activity) return;
        // The first activation runs the activity's creation step, which deactivates it again;
        // the second one leaves it active.
        row.Activity->gameObject().SetActive(true);
        // Set before Initialize, because the events it fires may be wired to calls that act on the
        // current activity.
        currentActivity.Activity = row.Activity;
        currentActivity.LevelIndex = row.LevelIndex;
        row.Activity->Initialize();
        // Initialize has run wired events by now, so the reference is tested again before use.
        if (row.Activity) row.Activity->gameObject().SetActive(true);
        return;
    }
}

void ActivityManager::CompleteCurrentActivity() {
    Activity* a = currentActivity.Activity.get();
    if (!a) return;
    // An activity that is not running (never selected) cannot complete: nothing is unlocked.
    if (!a->StartRoutine(a->Completion(a->completeDelay))) return;
    // Runs once the completion routine has started, without waiting for completeDelay or the
    // mission panel.
    UnlockNextActivity();
}

// Only completing the newest unlocked level raises the limit: with both values at 2 it becomes 3,
// while replaying level 1 leaves it at 2.
void ActivityManager::UnlockNextActivity() {
    auto& s = world().settings();
    const int activity = s.GetInt(SettingsKeys::Activity, 0);
    const int unlocked = s.GetInt(SettingsKeys::UnlockLevel, 0);
    if (activity == unlocked) s.SetInt(SettingsKeys::UnlockLevel, activity + 1);
}

void ActivityManager::CompleteCurrentActivity(float delay) { StartRoutine(CompleteLater(delay)); }

// The current activity is read after the wait, not when the call was made. Its own completeDelay
// then comes on top: a delay of 2 and a completeDelay of 3 show the panel after about 5 seconds.
engine::Routine ActivityManager::CompleteLater(float delay) {
    co_await engine::Wait::Seconds(delay);
    CompleteCurrentActivity();
}

void ActivityManager::FailCurrentActivity() {
    if (Activity* a = currentActivity.Activity.get()) a->FailActivity();
}

void ActivityManager::FailCurrentActivity(float delay) { StartRoutine(FailLater(delay)); }

engine::Routine ActivityManager::FailLater(float delay) {
    co_await engine::Wait::Seconds(delay);
    FailCurrentActivity();
}

void ActivityManager::ShowInfo(std::string) {}

}  // namespace game
