#pragma once
// Static wrapper over the second analytics client: progression, design and advert events.

#include <string>

namespace platform {
class World;
}

namespace game {

class G_Analytics {
 public:
  static void initialize(platform::World& world);
  static void LogEvent(platform::World& world, const std::string& eventCategory,
                       const std::string& eventName, float value);
  static void LogLevelStart(platform::World& world, const std::string& Mode, int levelNo);
  static void LogLevelComplete(platform::World& world, const std::string& Mode, int levelNo);
  static void LogLevelFail(platform::World& world, const std::string& Mode, int levelNo);
  static void LogScreen(platform::World& world, const std::string& screenName);
  static void rewardedVideoFailed(platform::World& world, const std::string& scene, int value);
  static void rewardGivenToUser(platform::World& world, const std::string& scene, int value);
  static void GameOver(platform::World& world);

  // "LevelComplete:StoryMode levelNumber:4": the value as a float, no decimals when whole.
  static std::string designEventName(const std::string& category, const std::string& name, float value);
};

}  // namespace game
