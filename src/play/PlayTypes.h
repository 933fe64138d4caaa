/*
 * Defines the states, modes and level record that gameManager runs on and its neighbours read.
 */
#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Object.h"

namespace game {

HG_ENUM(GameStatus, Start, GamePlaying, Pause, GameOver, LevelComplete);
HG_ENUM(GameMode, FreMode, StoryMode, Equestrain);
HG_ENUM(HorseType, SimpleHorse, HorseWithCart, horseWithinLevel, ThirdPersonOnly);
HG_ENUM(MountStats, Mounted, DisMounted);

// One level of a gameplay scene's level table.
struct LevelsData {
  static constexpr const char* kRecordName = "LevelsData";

  HorseType horseType = HorseType::SimpleHorse;
  // When false, gameManager does not run its countdown for the level.
  bool IfLevelConsistTime = false;
  // Seconds on the clock, copied into gameTime when play starts.
  float LevelsTime = 0.0f;
  // Replaced in gameManager::onStart by the child of LevelParent with the same index.
  platform::Ref<platform::GameObject> Levels;
  // Markers whose position and rotation the player and the horses take over.
  platform::Ref<platform::GameObject> LevelsPosition;
  platform::Ref<platform::GameObject> LevelsPositionHorse;

  static void reflect(platform::Reflector<LevelsData>& r) {
    r.field("horseType", &LevelsData::horseType)
        .field("IfLevelConsistTime", &LevelsData::IfLevelConsistTime)
        .field("LevelsTime", &LevelsData::LevelsTime)
        .field("Levels", &LevelsData::Levels)
        .field("LevelsPosition", &LevelsData::LevelsPosition)
        .field("LevelsPositionHorse", &LevelsData::LevelsPositionHorse);
  }
};

}  // namespace game
