#pragma once

#include "common/GameEnums.h"

#include "platform/content/Registry.h"
#include "platform/core/Object.h"

namespace game {

// One level of a gameplay scene's level table.
struct LevelsData {
  static constexpr const char* kRecordName = "LevelsData";

  HorseType horseType = HorseType::SimpleHorse;
  bool IfLevelConsistTime = false;
  float LevelsTime = 0.0f;
  platform::Ref<platform::GameObject> Levels;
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
