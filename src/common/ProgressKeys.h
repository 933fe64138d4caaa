#pragma once
// The persisted keys of progress and settings, and how the built ones are spelled.

#include <string>

namespace game::keys {

inline constexpr const char* kFirstPlay = "FirstPlay";
inline constexpr const char* kLevelNumber = "Level_Number";
inline constexpr const char* kSceneNumber = "SceneNumber";
inline constexpr const char* kCash = "Cash";
inline constexpr const char* kEquipedHuman = "EquipedItemhuman";
inline constexpr const char* kEquipedHorse = "EquipedItemhorse";
inline constexpr const char* kFirstTime = "FirstTime";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kVibration = "Vibration";
inline constexpr const char* kRateUsDone = "RateUsDone";
inline constexpr const char* kDemo = "Demo";
inline constexpr const char* kConsent = "Consent";

// "levels_" + mode number + "_" + level index: levels_2_3.
inline std::string levelUnlock(int modeNumber, int levelIndex) {
  return "levels_" + std::to_string(modeNumber) + "_" + std::to_string(levelIndex);
}

}  // namespace game::keys
