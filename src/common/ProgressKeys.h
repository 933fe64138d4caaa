#pragma once
// The persisted keys of progress and settings, and how the built ones are spelled.

#include "common/GameEnums.h"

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
// The horse's parts chosen on the customization screen; kOwnSkin under the body key
// means the chosen horse's own coat.
inline constexpr const char* kMainHorseSkin = "MainHorseSkin";
inline constexpr const char* kHeadHairHorse = "HeadHairHorse";
inline constexpr const char* kSaddleHorse = "SaddleHorse";
inline constexpr const char* kTailHairHorse = "TailHairHorse";
inline constexpr int kOwnSkin = 5;
// The item store's equipped item, and its copy that nothing reads.
inline constexpr const char* kEquipeItem = "EquipeItem";
inline constexpr const char* kCurrentItem = "CurrentItem";

// "levels_" + mode number + "_" + level index: levels_2_3.
inline std::string levelUnlock(int modeNumber, int levelIndex) {
  return "levels_" + std::to_string(modeNumber) + "_" + std::to_string(levelIndex);
}

// "BuyItem_" + "horse" or "human" + index: BuyItem_horse3, 1 when that model is owned.
inline std::string modelOwned(PlayerType type, int index) {
  return "BuyItem_" + std::string(platform::enumName(type)) + std::to_string(index);
}
// "EquipedItem" + "horse" or "human": the chosen model's index.
inline std::string modelChosen(PlayerType type) { return "EquipedItem" + std::string(platform::enumName(type)); }
// The bare index ("3"), written with every unlock of horse or rider 3 and never read.
inline std::string unlockedIndex(int index) { return std::to_string(index); }
// "BuyItem_" + index: BuyItem_2, 1 when store item 2 is owned.
inline std::string storeItemOwned(int index) { return "BuyItem_" + std::to_string(index); }

}  // namespace game::keys
