// The scripted player on a won level's reward: it waits for the best zone of the bar
// before the video claim, claims as the bar stands once its patience runs out (a bar that
// never sweeps cannot hold it up), and closes the rating popup with Not now.

#include "horse-game/RewardClaim.h"

#include "frontend/RateUs.h"
#include "register_game.h"
#include "play/Xvalue.h"
#include "support/GameFixture.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace game_test;

namespace {

// The rect goes on ahead of the Button, and the Button is returned so the caller can hook its
// click.
Button* makeButton(GameObject& o) {
  auto* rect = o.addComponent<UiRect>();
  rect->size = Vec2(200.0f, 80.0f);
  return o.addComponent<Button>();
}

// A level 1 stage with its reward dialog up, counting the clicks on the reward button. The
// callbacks capture `this`, so a stage must stay where it was built: a copy's button would still
// count into the first object.
struct RewardStage {
  Launch l;
  int claims = 0;
  explicit RewardStage(int zoneMultiplier) {
    l.gameplay.popup = true;
    l.configurePopup = [this, zoneMultiplier](Popup& p) {
      if (GameObject* canvas = p.popup->gameObject().parent()->parent()) canvas->addComponent<Canvas>();
      makeButton(*p.rewardBtn)->onClick.addListener([this] { ++claims; });
      // The object's name is fixed; the zone's worth comes from the multiplier passed in.
      GameObject* zone = l.world.createObject("x5", p.bar);
      zone->addComponent<Image>();
      zone->addComponent<game::Xvalue>()->multiplier = zoneMultiplier;
    };
    l.play(1);
    // The dialog is switched on by hand instead of winning the level, then gets one frame before
    // the test's first update.
    l.gm->Dialogs[1]->setActive(true);
    l.world.step();
  }
};

TEST(RewardScreens, WaitsForTheBestZoneThenClaimsOrClaimsAsTheBarStandsAfterItsPatience) {
  {
    SCOPED_TRACE("the pointer reaches the best zone");
    RewardStage s(5);
    app::RewardScreens player;
    // True here does not mean a claim: update also returns it while the player is waiting.
    EXPECT_TRUE(player.update(s.l.world));
    EXPECT_EQ(s.claims, 0);
    s.l.popup.pointer->currentMultiplier = 5;
    EXPECT_TRUE(player.update(s.l.world));
    EXPECT_EQ(s.claims, 1);
  }
  {
    SCOPED_TRACE("the pointer never gets there");
    RewardStage s(5);
    app::RewardScreens player;
    // The pointer's multiplier is left alone here, and sixty frames must not use up the patience.
    for (int frame = 0; frame < 60; ++frame) {
      player.update(s.l.world);
      s.l.world.step();
    }
    EXPECT_EQ(s.claims, 0) << "claimed before its patience ran out";
    // Added to the frames already waited, this outlasts the patience. The click itself comes only
    // with the next update.
    s.l.world.run(player.patience);
    player.update(s.l.world);
    EXPECT_EQ(s.claims, 1);
  }
}

TEST(RewardScreens, AnswersTheRatingPopupWithNotNowBeforeTheReward) {
  // Declared before the stage so that it is destroyed after it; the click targets below keep
  // pointers to a type and operations found here.
  Registry registry;
  register_platform(registry);
  game::register_game(registry);
  const ComponentType* type = registry.find("RateUs");
  ASSERT_TRUE(type);

  RewardStage s(5);
  GameObject* canvas = s.l.popup.popup->gameObject().parent()->parent();
  GameObject* rateObject = s.l.world.createObject("RateUs", canvas);
  auto* rate = rateObject->addComponent<game::RateUs>();
  GameObject* popup = s.l.world.createObject("RateUsPopup", canvas);
  auto bind = [&](const char* name, const char* op) {
    EventTarget t;
    // Each click is routed by operation name to the RateUs object, not to the button that was
    // pressed.
    t.object = Ref<GameObject>(rateObject);
    t.type = type;
    t.op = type->op(op);
    makeButton(*s.l.world.createObject(name, popup))->onClick.targets.push_back(t);
  };
  bind("RateNow", "GoToStoreLink");
  bind("NotNow", "NotNow");
  rate->RateUsPopup = Ref<GameObject>(popup);
  rate->CheckForRateUs();
  ASSERT_TRUE(popup->activeSelf());

  // With the pointer already on the best zone, only the rating popup can hold the claim back.
  s.l.popup.pointer->currentMultiplier = 5;
  app::RewardScreens player;
  EXPECT_TRUE(player.update(s.l.world));
  EXPECT_FALSE(popup->activeSelf());
  // Still zero, so closing the popup this way does not record the rating as done.
  EXPECT_EQ(s.l.store.getInt("RateUsDone"), 0);
  EXPECT_EQ(s.claims, 0) << "the reward waits for the popup to close";
  player.update(s.l.world);
  EXPECT_EQ(s.claims, 1);
}

}  // namespace
