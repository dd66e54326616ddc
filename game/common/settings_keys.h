#pragma once
// The keys the game keeps in the settings store, spelled as stored (the sensitivity key's
// spelling is part of the saved data). Everything that reads or writes a key names it here.
namespace game::SettingsKeys {

// Integer, the chosen level index (0 when missing).
inline constexpr const char* Activity = "Activity";
// Integer, the highest unlocked level index (0 when missing).
inline constexpr const char* UnlockLevel = "UnlockLevel";
// Float, the master volume 0 to 1.
inline constexpr const char* Volume = "Volume";
// Float, the look sensitivity.
inline constexpr const char* Senstivity = "Senstivity";
// Integers whose value is always 0: only whether the key exists tells which encounter ran.
inline constexpr const char* FirstTimeDetect = "FirstTimeDetect";
inline constexpr const char* SecondTimeDetect = "SecondTimeDetect";
// Strings overriding the external addresses of the HUD and the front end.
inline constexpr const char* StorePageAddress = "StorePageAddress";
inline constexpr const char* GameplayVideoAddress = "GameplayVideoAddress";
inline constexpr const char* PrivacyAddress = "PrivacyAddress";
inline constexpr const char* MoreGamesAddress = "MoreGamesAddress";

}  // namespace game::SettingsKeys
