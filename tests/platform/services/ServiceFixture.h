/*
 * Shared helpers for the service tests: a world with service settings applied, a probe that notes
 * pauses and frames, and a journal of a rewarded advert's events. A test builds ServiceWorld with
 * a settings string, reaches the services through its accessors and advances time by running the
 * world. Comparing the journal as a whole checks both content and order.
 */
#pragma once

#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Consent.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ServiceConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services_test {

// Notes app pause events and how much game time each frame saw.
class PauseProbe : public platform::Behaviour {
 public:
  std::vector<bool> pauses;
  int frames = 0;
  void onApplicationPause(bool paused) override { pauses.push_back(paused); }
  void onUpdate() override { ++frames; }
};

struct ServiceWorld {
  platform::World world;
  platform::ServiceConfig config;
  // Members initialise in declaration order, so world has to stay above the probe created in it.
  PauseProbe* probe = world.createObject("probe")->addComponent<PauseProbe>();

  explicit ServiceWorld(std::string_view settings = {}) {
    std::string error;
    // A constructor can't use ASSERT, which returns from the function, so a bad setting is
    // reported here and the test goes on.
    EXPECT_TRUE(config.applyAll(settings, error)) << error;
    config.applyTo(world);
  }
  platform::AdSdk& ads() { return world.system<platform::AdSdk>(); }
  platform::Consent& consent() { return world.system<platform::Consent>(); }
  platform::SecondAdNetwork& second() { return world.system<platform::SecondAdNetwork>(); }
  platform::CallRecord& record() { return world.system<platform::CallRecord>(); }
  double gameTime() const { return world.time().time; }
  double realTime() const { return world.time().realtime; }

  std::shared_ptr<platform::RewardedAd> loadRewarded(const std::string& unit = "unit-rewarded") {
    std::shared_ptr<platform::RewardedAd> ad;
    ads().loadRewarded(unit, [&](std::shared_ptr<platform::RewardedAd> a) { ad = std::move(a); },
                       nullptr);
    // The load has to answer within this second, as the handler writes to a local variable. A
    // failed load has no handler and gives a null pointer, which callers check.
    world.run(1.0);
    return ad;
  }
};

// What one shown rewarded advert delivered, in order.
struct RewardedJournal {
  std::vector<std::string> events;
  int rewards = 0;
  // Replaces the advert's handlers with ones that point at this journal, so it must stay in place
  // while events can arrive.
  void attach(platform::RewardedAd& ad) {
    ad.events.opened = [this] { events.push_back("opened"); };
    ad.events.closed = [this] { events.push_back("closed"); };
    ad.events.failedToShow = [this](const std::string& e) { events.push_back("failed: " + e); };
  }
  platform::AdRewardHandler rewardHandler() {
    return [this](const platform::AdReward& r) {
      ++rewards;
      events.push_back("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    };
  }
};

}  // namespace services_test
