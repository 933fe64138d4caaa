// The rate-us popup, built from scene content.

#include "support/ContentScene.h"

#include "frontend/RateUs.h"

#include "platform/prefs/PrefsService.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefs.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using game::RateUs;
using game_test::buildScene;

// Checks when the rate-us popup opens and when it stays away. Each test builds a Popup, which
// gives the world a memory store before the scene content exists, steps once and then calls RateUs
// directly. The outcome is read from the popup object's active flag, the stored RateUsDone value
// and the addresses the device recorded. The store is declared before the world that keeps a
// pointer to it, so it is destroyed after that world.
struct Popup {
  MemoryPrefs store;
  World world;
  RateUs* rate = nullptr;
  Popup() {
    world.system<platform::PrefsService>().setStore(&store);
    world.system<Device>().setApplicationIdentifier("com.example.horses");
    EXPECT_TRUE(buildScene(world, R"({"objects": [
        {"name": "Rate", "components": [{"type": "RateUs", "RateUsPopup": "#popup"}]},
        {"id": "popup", "name": "RateUsPopup", "active": false}]})"));
    world.step();
    rate = world.find("Rate")->getComponent<RateUs>();
  }
  bool shown() { return world.find("RateUsPopup")->activeSelf(); }
};

TEST(RateUs, AWonLevelAsksUntilThePlayerHasBeenToTheStore) {
  Popup p;
  p.rate->CheckForRateUs();
  EXPECT_TRUE(p.shown());
  EXPECT_EQ(RateUs::instance.get(), p.rate);
  p.rate->NotNow();
  EXPECT_FALSE(p.shown());
  EXPECT_TRUE(p.world.system<Device>().openedUrls().empty());
  p.rate->CheckForRateUs();
  EXPECT_TRUE(p.shown()) << "not now asks again after the next win";

  p.rate->GoToStoreLink();
  EXPECT_FALSE(p.shown());
  const auto& urls = p.world.system<Device>().openedUrls();
  ASSERT_EQ(urls.size(), 1u);
  // Fixes only the query built from the fixture's application identifier, not the rest of the
  // address.
  EXPECT_NE(urls[0].find("?id=com.example.horses"), std::string::npos);
  EXPECT_EQ(p.store.getInt("RateUsDone"), 1);
  p.rate->CheckForRateUs();
  EXPECT_FALSE(p.shown()) << "never again once the store page was opened";
}

TEST(RateUs, AVisitToTheStoreInAnEarlierRunKeepsThePopupAway) {
  Popup p;
  // Written after the screen has already stepped, so CheckForRateUs must read the store at the
  // call.
  p.store.setInt("RateUsDone", 1);
  p.rate->CheckForRateUs();
  EXPECT_FALSE(p.shown());
}

}  // namespace
