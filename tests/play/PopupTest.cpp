/*
 * Plays the level-complete reward popup through a launched game and checks what is paid, what is
 * shown and which buttons remain. Each case sets prefs and advert settings before the level
 * starts, opens the dialog, claims, and then runs the world long enough for the advert and the
 * count-up. The stored balance and the displayed number are checked apart, because the first
 * changes at once and the second takes ten seconds to follow. The last test leaves the game out
 * and moves a pointer over trigger zones by hand.
 */
#include "support/GameFixture.h"

#include "platform/physics/BoxCollider.h"

using namespace game_test;

namespace {

// One level with the popup built in. The constructor's order matters: the popup flag and the
// starting cash are set before play(1) starts the level. Without adverts startUp() is skipped,
// which gives the case with no ad manager.
struct PopupScene {
  Launch l;
  explicit PopupScene(std::string_view settings = {}, bool withAdverts = true, int cash = 120) : l(settings) {
    l.gameplay.popup = true;
    if (withAdverts) l.startUp();
    l.store.setInt("Cash", cash);
    l.play(1);
  }
  Popup& p() { return l.popup; }
  LevelCompletePopup& popup() { return *l.popup.popup; }
  int cash() const { return l.store.getInt("Cash"); }
  // The level-complete dialog opens; the popup's opening runs in the next frame.
  void open() {
    l.gm->Dialogs[1]->setActive(true);
    l.world.step();
  }
  // True when the claim is settled: the leave buttons are up and both claim buttons and the bar
  // are gone.
  bool offerClosed() {
    return p().leaveButtons->activeSelf() && !p().claimBtn->activeSelf() && !p().rewardBtn->activeSelf() &&
           !p().bar->activeSelf();
  }
};

TEST(RewardPopup, ClaimsPayAtOnceAndTheBalanceCountsUpOverTenSeconds) {
  struct Case {
    const char* name;
    bool advert;
    int multiplier;
    int paid;
  };
  // The plain reward is 50, so a claim gives 120 + 50 = 170 and a x3 advert gives 120 + 50 * 3 =
  // 270.
  for (Case c : {Case{"plain claim", false, 0, 170}, Case{"advert claim on a x3 zone", true, 3, 270}}) {
    SCOPED_TRACE(c.name);
    PopupScene s;
    s.open();
    EXPECT_EQ(s.p().shown(), "120");
    EXPECT_FALSE(s.p().claimBtn->activeSelf()) << "only the advert claim during the first second";
    s.l.world.run(1.0);
    EXPECT_TRUE(s.p().claimBtn->activeSelf());
    s.p().pointer->currentMultiplier = c.multiplier;
    if (c.advert) {
      s.popup().claimWithReward();
      EXPECT_FALSE(s.p().pointerObject->getComponent<Animation>()->enabled()) << "the pointer stops";
      EXPECT_EQ(s.cash(), 120) << "nothing is paid before the reward";
      // The reward comes when the advert has been watched, so the test waits for the balance to
      // move, at most ten seconds.
      ASSERT_TRUE(s.l.runUntil([&] { return s.cash() != 120; }, 10.0));
    } else {
      s.popup().claim();
    }
    EXPECT_EQ(s.cash(), c.paid);
    if (!c.advert) {
      EXPECT_EQ(s.p().shown(), "170") << "the new balance at once, then the count-up";
    }
    EXPECT_TRUE(s.offerClosed());
    EXPECT_FALSE(s.p().noAd->activeSelf());
    s.l.world.step();
    EXPECT_LT(std::stoi(s.p().shown()), 125) << "the count-up starts from the old balance";
    s.l.world.run(5.0);
    const int middle = std::stoi(s.p().shown());
    // Five of the ten seconds have passed: 145 for the plain claim, 195 for the advert. The
    // allowance grows with the amount, 3 and 8 coins, since a larger sum moves further per frame.
    const int halfway = 120 + (c.paid - 120) / 2;
    EXPECT_NEAR(middle, halfway, (c.paid - 120) / 20 + 1);
    s.l.world.run(5.0);
    EXPECT_EQ(s.p().shown(), std::to_string(c.paid));
    // Two more seconds show that the number stays put and that the final log line is written just
    // once.
    s.l.world.run(2.0);
    EXPECT_EQ(s.p().shown(), std::to_string(c.paid));
    EXPECT_EQ(log::count("Final Value: " + std::to_string(c.paid)), 1u);
    EXPECT_EQ(s.cash(), c.paid);
  }
}

TEST(RewardPopup, AnAdvertClaimWithThePointerFrozenBeforeAnyZonePaysItsStartingValue) {
  // A start of 0 is a real outcome, not an error: the advert then pays 50 * 0 and the balance
  // stays 120. A start of 2 pays 100.
  for (int start : {0, 2}) {
    SCOPED_TRACE(start);
    PopupScene s;
    s.p().pointer->currentMultiplier = start;
    s.open();
    s.popup().claimWithReward();  // in the same frame as the opening: no frame copied the value yet
    s.l.world.run(7.0);
    EXPECT_EQ(s.popup().XfactorCoins, 50 * start);
    EXPECT_EQ(s.cash(), 120 + 50 * start);
  }
}

TEST(RewardPopup, NoAdvertsFlagPaysThePlainRewardOnOpening) {
  PopupScene s("ping=none");
  // Makes sure the setting really produced the flag; without it the rest would test the ordinary
  // path.
  ASSERT_TRUE(s.l.ads()->AdFailScenerio);
  s.open();
  EXPECT_TRUE(s.popup().AdFailScenerio);
  EXPECT_EQ(s.cash(), 170);
  EXPECT_TRUE(s.offerClosed());
  EXPECT_FALSE(s.p().noAd->activeSelf());
  // Goes past both the first second, when the plain claim would appear, and the ten seconds of
  // counting.
  s.l.world.run(11.0);
  EXPECT_EQ(s.p().shown(), "170");
  EXPECT_FALSE(s.p().claimBtn->activeSelf()) << "nothing left to claim after the first second";
  EXPECT_EQ(s.l.record().countPrefix("rewarded.show"), 0u);
}

TEST(RewardPopup, AnAdvertThatCannotBeOfferedPaysThePlainRewardWithTheNotice) {
  struct Case {
    const char* name;
    const char* settings;
    bool adManager;
  };
  // Both cases fail only when the advert is asked for, so the offer opens as usual and the notice
  // appears. With the flag set at opening, as in the test above, no notice is shown.
  for (Case c : {Case{"nothing ready", "rewarded=nofill second=off", true}, Case{"no ad manager", "", false}}) {
    SCOPED_TRACE(c.name);
    PopupScene s(c.settings, c.adManager);
    s.open();
    EXPECT_FALSE(s.popup().AdFailScenerio);
    s.l.world.run(1.0);
    s.popup().claimWithReward();
    EXPECT_TRUE(s.p().noAd->activeSelf());
    EXPECT_EQ(s.cash(), 170);
    EXPECT_TRUE(s.offerClosed());
    s.l.world.run(11.0);
    EXPECT_EQ(s.p().shown(), "170");
  }
}

TEST(RewardPopup, ThePlainClaimAppearsAfterTheFirstSecondOnlyIfNothingHasPaid) {
  struct Case {
    const char* name;
    const char* settings;
    int paidByAdvert;  // 0: the advert pays nothing
  };
  for (Case c : {Case{"advert watched within the first second", "", 100},
                 Case{"advert closed early within the first second", "rewarded=closeearly", 0}}) {
    SCOPED_TRACE(c.name);
    PopupScene s(c.settings);
    s.p().pointer->currentMultiplier = 2;
    s.open();
    s.popup().claimWithReward();
    s.l.world.run(7.0);  // the advert covers the app; the opening second ends after it
    EXPECT_EQ(s.cash(), 120 + c.paidByAdvert);
    EXPECT_EQ(s.p().claimBtn->activeSelf(), c.paidByAdvert == 0) << "the way out when the advert paid nothing";
    // Claims a second time on purpose. After a paid advert it must add nothing, so 220 stays;
    // after an advert closed early it pays the plain 50 and gives 170.
    s.popup().claim();
    EXPECT_EQ(s.cash(), c.paidByAdvert ? 220 : 170) << "one reward per popup";
  }
}

TEST(RewardPopup, LeavingBeforeTheCountUpEndsKeepsTheCoins) {
  PopupScene s;
  s.open();
  s.l.world.run(1.0);
  s.popup().claim();
  // Two seconds into the count-up the display is near 130, while the stored balance is already
  // 170. Leaving now must not lose the difference.
  s.l.world.run(2.0);
  EXPECT_LT(std::stoi(s.p().shown()), 170);
  s.l.gm->Menu();
  s.l.world.run(8.0);
  ASSERT_EQ(s.l.world.activeSceneName(), "02_MainMenu");
  EXPECT_FALSE(LevelCompletePopup::instance);
  EXPECT_EQ(s.cash(), 170);
}

TEST(RewardPopup, HugeBalancesAndMultipliersStayInRange) {
  // Only 47 below the largest 32-bit int. The reward, 50 * 100000000, is already too large for an
  // int before it is added, so both the product and the sum have to stop at 2147483647.
  PopupScene s("", true, 2147483600);
  s.p().pointer->currentMultiplier = 100000000;
  s.open();
  s.popup().claimWithReward();
  s.l.world.run(7.0);
  EXPECT_EQ(s.cash(), 2147483647);
  s.l.world.run(11.0);
  EXPECT_EQ(s.p().shown(), "2147483647");
}

// ---------------------------------------------------------------------------------
// The pointer on the multiplier bar

TEST(MovingPointer, TakesTheMultiplierOfTheLastImageZoneEntered) {
  World world;
  world.setRealDelta(0.02f);
  // Builds a zone one unit wide with its image and multiplier optional. The hold lasts for the
  // whole setup, so the multiplier, size and trigger flag are set before it is released. Zones
  // stand ten units apart, so the pointer touches at most one.
  auto zone = [&](const char* name, float x, bool image, std::optional<int> multiplier) {
    World::Assembly hold(world);
    GameObject* o = world.createObject(name);
    o->transform().setPosition({x, 0, 0});
    if (image) o->addComponent<Image>();
    if (multiplier) o->addComponent<game::Xvalue>()->multiplier = *multiplier;
    auto* box = o->addComponent<BoxCollider>();
    box->size = Vec3(1.0f);
    box->isTrigger = true;
    return o;
  };
  zone("x3", 0.0f, true, 3);
  zone("NoImage", 10.0f, false, 5);
  zone("NoValue", 20.0f, true, std::nullopt);
  GameObject* pointerObject = nullptr;
  game::MovingPointer* pointer = nullptr;
  {
    World::Assembly hold(world);
    pointerObject = world.createObject("Pointer");
    pointerObject->transform().setPosition({-10, 0, 0});
    pointer = pointerObject->addComponent<game::MovingPointer>();
    auto* box = pointerObject->addComponent<BoxCollider>();
    box->size = Vec3(0.5f);
    box->moving = true;
  }
  // Empties the log so the count at the end covers this walk only.
  log::clear();
  struct Step {
    float x;
    int multiplier;
  };
  // The 5 at x = 10 is ignored for want of an image. At x = 20 there is an image but no value, so
  // 3 stays and a message is logged, once although the pointer rests there for three frames.
  // Moving out to empty space does not reset the multiplier.
  for (Step st : {Step{-10.0f, 0}, Step{0.0f, 3}, Step{10.0f, 3}, Step{20.0f, 3}, Step{-10.0f, 3}}) {
    pointerObject->transform().setPosition({st.x, 0, 0});
    world.runFrames(3);
    EXPECT_EQ(pointer->currentMultiplier, st.multiplier) << "at x = " << st.x;
  }
  EXPECT_EQ(log::count("Multiplier zone \"NoValue\" has no Xvalue; the multiplier stays 3"), 1u);
}

}  // namespace
