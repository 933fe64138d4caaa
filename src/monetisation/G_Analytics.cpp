/*
 * Turns level, screen and advert calls into events for the progress analytics client. The class
 * holds no state: each call looks the client up in the given world. Level calls send two events, a
 * progression event and a design event whose name carries the mode and level number.
 */
#include "monetisation/G_Analytics.h"

#include "platform/core/World.h"
#include "platform/services/ProgressAnalytics.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

using platform::ProgressAnalytics;
using platform::ProgressionStatus;

namespace {
ProgressAnalytics& client(platform::World& world) { return world.system<ProgressAnalytics>(); }

std::string valueText(float value) {
  // The order matters: infinity and NaN are ruled out first, and the 1e9 bound keeps the cast
  // within long long. So 4.0 is written through the integer branch as "4", while 2.5 falls through
  // to the float format.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f)
    return fmt::format("{}", static_cast<long long>(value));
  return fmt::format("{}", value);
}
}  // namespace

std::string G_Analytics::designEventName(const std::string& category, const std::string& name, float value) {
  return category + ":" + name + ":" + valueText(value);
}

void G_Analytics::initialize(platform::World& world) { client(world).initialize(); }

void G_Analytics::LogEvent(platform::World& world, const std::string& eventCategory,
                           const std::string& eventName, float value) {
  client(world).designEvent(designEventName(eventCategory, eventName, value));
}

// The design event differs in shape from the other two level calls: mode "StoryMode" and level 4
// give "GamePlay:StoryMode:4", with no " levelNumber" suffix.
void G_Analytics::LogLevelStart(platform::World& world, const std::string& Mode, int levelNo) {
  client(world).progressionEvent(ProgressionStatus::Start, "GamePlay", "Level", {}, levelNo);
  LogEvent(world, "GamePlay", Mode, static_cast<float>(levelNo));
}

void G_Analytics::LogLevelComplete(platform::World& world, const std::string& Mode, int levelNo) {
  client(world).progressionEvent(ProgressionStatus::Complete, "GamePlay", "Level", {}, levelNo);
  LogEvent(world, "LevelComplete", Mode + " levelNumber", static_cast<float>(levelNo));
}

// The mode appears only in the design event, here "LevelFail:StoryMode levelNumber:4"; the
// progression event carries the level number alone.
void G_Analytics::LogLevelFail(platform::World& world, const std::string& Mode, int levelNo) {
  client(world).progressionEvent(ProgressionStatus::Fail, "GamePlay", "Level", {}, levelNo);
  LogEvent(world, "LevelFail", Mode + " levelNumber", static_cast<float>(levelNo));
}

// Bypasses designEventName, so the name has two parts and no value.
void G_Analytics::LogScreen(platform::World& world, const std::string& screenName) {
  client(world).designEvent("screenName:" + screenName);
}

void G_Analytics::rewardedVideoFailed(platform::World& world, const std::string& scene, int value) {
  client(world).adEvent(platform::AdAction::FailedShow, platform::AdType::RewardedVideo, scene,
                        std::to_string(value));
}

void G_Analytics::rewardGivenToUser(platform::World& world, const std::string& scene, int value) {
  client(world).adEvent(platform::AdAction::RewardReceived, platform::AdType::RewardedVideo, scene,
                        std::to_string(value));
}

void G_Analytics::GameOver(platform::World& world) { client(world).endSession(); }

}  // namespace game
