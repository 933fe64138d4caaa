#pragma once
// The second analytics client, simulated: progression, design and advert events, each
// recorded as one line of text ("progression Complete GamePlay:Level score=4",
// "design LevelComplete:StoryMode levelNumber:4"). Events sent before initialize() are
// kept too (the game's wrapper passes everything through); initialized() tells them
// apart for tests that care. Main thread only.

#include "platform/content/Enum.h"
#include "platform/core/World.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CallRecord;

HG_ENUM(ProgressionStatus, Start, Complete, Fail)
HG_ENUM(AdAction, Clicked, Show, FailedShow, RewardReceived, Request, Loaded)
HG_ENUM(AdType, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner)

class ProgressAnalytics final : public System {
 public:
  // Built on first use: a world records the events sent to it.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit ProgressAnalytics(World& world);

  void initialize();
  bool initialized() const { return initialized_; }
  int initializeCount() const { return initializeCount_; }

  // Empty p2/p3 are left out of the event name; the score only when given.
  void progressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2 = {},
                        std::string_view p3 = {}, std::optional<int> score = std::nullopt);
  void designEvent(std::string_view name);
  void designEvent(std::string_view name, double value);
  void adEvent(AdAction action, AdType type, std::string_view network, std::string_view placement);
  void endSession();

  const std::vector<std::string>& events() const { return events_; }
  bool contains(std::string_view event) const;

 private:
  void add(std::string event);

  CallRecord& record_;
  bool initialized_ = false;
  int initializeCount_ = 0;
  std::vector<std::string> events_;
};

}  // namespace platform
