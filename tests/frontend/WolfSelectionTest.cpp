// The horse and rider selection screens, built from scene content on a launched game
// (advert manager up, the main menu behind).

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "frontend/WolfSelection.h"

#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

#include <fmt/format.h>

#include <sstream>

namespace {

using namespace game_test;
using game::WolfSelection;

// Four models: 0 owned from the start, 1 bought for 100 coins, 2 unlocked by a video,
// 3 bought for 400.
std::string screenText(const char* type, bool useAd, const char* loading) {
  // Doubled braces in the format text become JSON braces; the three single pairs take type, useAd
  // and loading. The models stand 10 units apart along x, which lets a test tell from the camera's
  // position which one it shows. Items matches the four ModelSpecs. The price bar, the buy, select
  // and video buttons and the message panels start inactive, so an active one was switched on by
  // the screen, while Play starts active and has to be hidden by it.
  return fmt::format(R"({{"objects": [
    {{"id": "cam", "name": "ShowroomCamera", "position": [0, 2, -15], "components": [{{"type": "Camera"}}]}},
    {{"id": "figure", "name": "Figure", "components": [{{"type": "Animator",
      "states": [{{"name": "Idle"}}], "parameters": [{{"name": "State", "type": "Integer"}}]}}]}},
    {{"name": "Screen", "components": [{{"type": "WolfSelection", "playerType": "{}", "useAd": {},
      "UseLoading": "{}", "Items": 4, "arrayIndex": 0, "StoreCamera": "#cam", "PlayerCharacter": "#figure",
      "ModelSpecs": [
        {{"Name": "Bay", "UnlockScenerio": "Coins", "Speed": 50, "Attack": 20, "Sense": 70, "Price": 0, "itemPos": [0, 0, 0]}},
        {{"Name": "Grey", "UnlockScenerio": "Coins", "Speed": 80, "Attack": 40, "Sense": 60, "Price": 100, "itemPos": [10, 0, 0]}},
        {{"Name": "Pinto", "UnlockScenerio": "Reward", "Speed": 70, "Attack": 50, "Sense": 50, "Price": 0, "itemPos": [20, 0, 0]}},
        {{"Name": "Black", "UnlockScenerio": "Coins", "Speed": 90, "Attack": 90, "Sense": 90, "Price": 400, "itemPos": [30, 0, 0]}}],
      "specsSlider": ["#speed", "#attack", "#sense"],
      "totalCashText": "#cash", "PriceText": "#price", "NameText": "#name", "PriceBar": "#priceBar",
      "buyButton": "#buy", "selectButton": "#select", "WatchVideoBtn": "#video", "nextButton": "#next",
      "previousButton": "#prev", "Play": "#play", "hud": "#hud", "ShowingAd": "#showingAd",
      "ConfirmBuy": "#confirm", "NECMessage": "#nec", "PermissionForAd": "#permission",
      "CheckInternet": "#noInternet", "VideoAdNotAvailable": "#noVideo", "youAreRewarded": "#rewarded"}}]}},
    {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
      {{"id": "hud", "name": "Hud", "children": [
        {{"id": "speed", "name": "Speed", "components": [{{"type": "Image", "fillAmount": 0}}]}},
        {{"id": "attack", "name": "Attack", "components": [{{"type": "Image", "fillAmount": 0}}]}},
        {{"id": "sense", "name": "Sense", "components": [{{"type": "Image", "fillAmount": 0}}]}},
        {{"id": "cash", "name": "Cash", "components": [{{"type": "Text", "text": "?"}}]}},
        {{"id": "name", "name": "Name", "components": [{{"type": "Text"}}]}},
        {{"id": "priceBar", "name": "PriceBar", "active": false, "children": [
          {{"id": "price", "name": "Price", "components": [{{"type": "Text"}}]}}]}},
        {{"id": "buy", "name": "Buy", "active": false, "components": [{{"type": "Button"}}]}},
        {{"id": "select", "name": "Select", "active": false, "components": [{{"type": "Button"}}]}},
        {{"id": "video", "name": "Video", "active": false, "components": [{{"type": "Button"}}]}},
        {{"id": "next", "name": "Next", "components": [{{"type": "Button"}}]}},
        {{"id": "prev", "name": "Previous", "components": [{{"type": "Button"}}]}},
        {{"id": "play", "name": "Play", "components": [{{"type": "Button"}}]}}]}},
      {{"id": "showingAd", "name": "ShowingAd", "active": false}},
      {{"id": "confirm", "name": "ConfirmBuy", "active": false}},
      {{"id": "nec", "name": "NotEnoughCoins", "active": false}},
      {{"id": "permission", "name": "PermissionForAd", "active": false}},
      {{"id": "noInternet", "name": "CheckInternet", "active": false}},
      {{"id": "noVideo", "name": "VideoAdNotAvailable", "active": false}},
      {{"id": "rewarded", "name": "Rewarded", "active": false}}]}}]}})",
                     type, useAd ? "true" : "false", loading);
}

// A game that has been started and brought to the selection scene of the chosen kind, with the
// screen built from the content above. The order in the constructor matters: static flag,
// start-up, stored cash, scene, content, then one step, after which the screen has started and can
// be fetched through its instance.
struct Selection {
  Launch l;
  // Points into the scene built by the constructor, so it must not be used once a test has loaded
  // another scene.
  WolfSelection* screen = nullptr;

  // An aggregate, so a test names just what it changes, as in {.cash = 100}. Designated
  // initialisers have to keep the order of the fields.
  struct Options {
    const char* type = "horse";
    bool useAd = false;
    const char* loading = "no";
    const char* settings = "";
    int cash = 0;
  };

  explicit Selection(Options o) : l(o.settings) {
    // The flag is static and survives a world, so a test that ran the entry advert would otherwise
    // keep it from showing in the next test.
    WolfSelection::AdForReturnBtn = false;
    l.startUp();
    // Stored before the content is built, because the screen writes the balance into its text when
    // it starts.
    l.store.setInt("Cash", o.cash);
    // Every type other than "horse" goes to the rider scene.
    const char* scene = std::string_view(o.type) == "horse" ? "04_Horse Selection" : "06_Player Selection";
    l.world.loadSceneNow(scene);
    EXPECT_TRUE(buildScene(l.world, screenText(o.type, o.useAd, o.loading)));
    l.world.step();
    screen = WolfSelection::instance.get();
  }
  Selection() : Selection(Options{}) {}

  bool on(const char* path) { return l.world.find(path)->activeSelf(); }
  std::string text(const char* path) { return l.world.find(path)->getComponent<Text>()->text; }
  bool interactable(const char* path) { return l.world.find(path)->getComponent<Button>()->interactable; }
  int cash() { return l.store.getInt("Cash"); }
};

TEST(WolfSelection, AFirstStartOwnsTheFirstHorseAndRiderAndShowsThePlainBalance) {
  // Either screen stores the first item of both kinds, so both keys are checked in both rounds.
  for (const char* type : {"horse", "human"}) {
    SCOPED_TRACE(type);
    Selection s({.type = type, .cash = 120});
    EXPECT_EQ(s.l.store.getInt("BuyItem_horse0"), 1);
    EXPECT_EQ(s.l.store.getInt("BuyItem_human0"), 1);
    EXPECT_TRUE(log::contains(type));
    EXPECT_EQ(s.text("Canvas/Hud/Name"), "Bay");
    EXPECT_EQ(s.text("Canvas/Hud/Cash"), "120") << "no \"$ \" before a purchase";
    EXPECT_TRUE(s.on("Canvas/Hud/Select"));
    EXPECT_FALSE(s.on("Canvas/Hud/Buy"));
    // Play is active in the content, so this shows that the screen hides it.
    EXPECT_FALSE(s.on("Canvas/Hud/Play"));
    EXPECT_FALSE(s.interactable("Canvas/Hud/Previous"));
    EXPECT_TRUE(s.interactable("Canvas/Hud/Next"));
  }
}

TEST(WolfSelection, BrowsingShowsHowEachModelIsUnlockedAndStopsAtBothEnds) {
  Selection s;
  // At index 0 there is nothing before the first model, so the call must leave the index alone.
  s.screen->Previous();
  EXPECT_EQ(s.screen->arrayIndex, 0);

  s.screen->Next();  // a coin model
  EXPECT_EQ(s.text("Canvas/Hud/Name"), "Grey");
  EXPECT_EQ(s.text("Canvas/Hud/PriceBar/Price"), "100");
  EXPECT_TRUE(s.on("Canvas/Hud/Buy"));
  EXPECT_TRUE(s.on("Canvas/Hud/PriceBar"));
  EXPECT_FALSE(s.on("Canvas/Hud/Select"));
  EXPECT_FALSE(s.on("Canvas/Hud/Video"));
  EXPECT_TRUE(s.interactable("Canvas/Hud/Previous"));

  s.screen->Next();  // a video model
  EXPECT_TRUE(s.on("Canvas/Hud/Video"));
  EXPECT_FALSE(s.on("Canvas/Hud/Buy"));
  EXPECT_FALSE(s.on("Canvas/Hud/PriceBar"));

  s.screen->Next();
  // The fourth Next in all: the first three reach index 3, the last model, and this one must
  // change nothing.
  s.screen->Next();
  EXPECT_EQ(s.screen->arrayIndex, 3);
  EXPECT_FALSE(s.interactable("Canvas/Hud/Next"));

  s.screen->Previous();
  s.screen->Previous();  // back on a coin model: the bar shows
  s.screen->Previous();  // the owned model leaves the bar as it was
  EXPECT_TRUE(s.on("Canvas/Hud/Select"));
  EXPECT_TRUE(s.on("Canvas/Hud/PriceBar"));
  EXPECT_FALSE(s.on("Canvas/Hud/Buy"));
}

TEST(WolfSelection, TheCameraGlidesToTheModelOnShowAndTheBarsFollowIt) {
  Selection s;
  s.screen->Next();
  s.l.world.run(3.0);
  Camera* camera = s.screen->StoreCamera.get();
  // The camera rests 15 units behind the model along its own forward direction and 1 unit higher.
  // Model 1 stands at x = 10, so a camera looking along +z ends at (10, 1, -15).
  const Vec3 expected = Vec3(10, 0, 0) - 15.0f * camera->transform().forward() + Vec3(0, 1, 0);
  EXPECT_LT(math::distance(camera->transform().position(), expected), 0.01f);
  const float speed = s.l.world.find("Canvas/Hud/Speed")->getComponent<Image>()->fillAmount;
  // Grey's Speed of 80 is a fill of 0.8. The bar approaches it gradually, so after 3 s it must be
  // past 0.56, which is 70 percent of the way, and still below the full value.
  EXPECT_GT(speed, 0.7f * 0.8f);
  EXPECT_LT(speed, 0.8f);
}

TEST(WolfSelection, BuyingWithExactlyTheBalanceLeavesZeroAndUnlocksTheModel) {
  // The balance equals the price of model 1, the edge case in which the purchase must still go
  // through.
  Selection s({.cash = 100});
  s.screen->Next();
  s.screen->Buy();
  // Buy only asks: it opens the confirmation and hides the hud. The coins are taken in Yes.
  EXPECT_TRUE(s.on("Canvas/ConfirmBuy"));
  EXPECT_FALSE(s.on("Canvas/Hud"));
  s.screen->Yes();
  EXPECT_EQ(s.cash(), 0);
  // From the first purchase on the balance is written with the "$ " in front, unlike the plain
  // number at the start.
  EXPECT_EQ(s.text("Canvas/Hud/Cash"), "$ 0");
  EXPECT_EQ(s.l.store.getInt("BuyItem_horse1"), 1);
  EXPECT_EQ(s.l.store.getInt("1"), 1) << "the bare index is written too";
  // The rider with the same index stays locked, as ownership is kept per kind.
  EXPECT_EQ(s.l.store.getInt("BuyItem_human1"), 0);
  EXPECT_TRUE(s.on("Canvas/Hud/Select"));
  EXPECT_FALSE(s.on("Canvas/Hud/Buy"));
  EXPECT_FALSE(s.on("Canvas/ConfirmBuy"));
  EXPECT_TRUE(s.on("Canvas/Hud"));
  EXPECT_TRUE(s.on("Canvas/Rewarded"));
}

TEST(WolfSelection, APurchasePaysOnceAndOnlyAfterItsConfirmation) {
  // Each case is a small script, run from 250 coins on model 1, which costs 100. One payment
  // leaves 150 and a second would leave 50, so the balance tells how often was paid.
  struct Case {
    const char* steps;
    int cash;  // after the steps, from 250
    bool owned;
  };
  const Case cases[] = {
      {"Buy Yes", 150, true},
      {"Buy Yes Yes", 150, true},    // a second Yes
      {"Yes", 250, false},           // no confirmation was opened
      {"Buy No Yes", 250, false},    // No closed it
      {"Buy Yes Buy Yes", 150, true},  // the model is owned by then
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Selection s({.cash = 250});
    s.screen->Next();
    std::istringstream steps(c.steps);
    // Reading from the stream splits the script at spaces, and each word calls the method of that
    // name.
    for (std::string step; steps >> step;) {
      if (step == "Buy") s.screen->Buy();
      if (step == "Yes") s.screen->Yes();
      if (step == "No") s.screen->No();
    }
    EXPECT_EQ(s.cash(), c.cash);
    EXPECT_EQ(s.screen->owned(1), c.owned);
    // Whatever the script, it must end with the confirmation closed and the hud back.
    EXPECT_FALSE(s.on("Canvas/ConfirmBuy"));
    EXPECT_TRUE(s.on("Canvas/Hud"));
  }
}

TEST(WolfSelection, TooFewCoinsShowTheMessageAndAConfirmationForAnotherModelBuysNothing) {
  // 150 coins are too few for model 3 at 400 and enough for model 1 at 100; the test needs both.
  Selection s({.cash = 150});
  s.screen->Next();
  s.screen->Next();
  s.screen->Next();  // 400 coins
  s.screen->Buy();
  EXPECT_TRUE(s.on("Canvas/NotEnoughCoins"));
  EXPECT_FALSE(s.on("Canvas/ConfirmBuy"));
  // The refused Buy opened no confirmation, so this Yes has nothing to confirm.
  s.screen->Yes();
  EXPECT_EQ(s.cash(), 150);
  s.screen->OKButton();
  EXPECT_FALSE(s.on("Canvas/NotEnoughCoins"));
  EXPECT_TRUE(s.on("Canvas/Hud"));

  // Confirmed for model 1, then browsed on to model 3 before Yes.
  s.screen->Previous();
  s.screen->Previous();
  // Back on model 1, which the 150 coins can pay, so this Buy does open a confirmation.
  s.screen->Buy();
  s.screen->Next();
  s.screen->Next();
  // Enough for either model, so the purchase below cannot fail for lack of coins; it must fail
  // because the model shown is no longer the one confirmed.
  s.l.store.setInt("Cash", 1000);
  s.screen->Yes();
  EXPECT_EQ(s.cash(), 1000);
  EXPECT_FALSE(s.screen->owned(1));
  EXPECT_FALSE(s.screen->owned(3));
}

TEST(WolfSelection, AModelWithANegativePriceCannotBeBought) {
  Selection s({.cash = 500});
  // Changed before Next, so the model is shown with the new price. If it were charged, 500 - (-50)
  // would raise the balance to 550.
  s.screen->ModelSpecs[1].Price = -50;
  s.screen->Next();
  EXPECT_FALSE(s.on("Canvas/Hud/Buy"));
  // Called directly although the button is hidden, because the methods have to refuse the price
  // themselves.
  s.screen->Buy();
  s.screen->Yes();
  EXPECT_EQ(s.cash(), 500);
  EXPECT_FALSE(s.screen->owned(1));
  EXPECT_TRUE(log::contains("Grey has the price -50; it cannot be bought"));
}

TEST(WolfSelection, AVideoUnlocksTheModelOnShowAndAFailureOrNoConnectionStoresNothing) {
  // The three cases are a video that plays, one that cannot be filled although the game is online,
  // and no network. The two flags are the results expected for each.
  struct Case {
    const char* settings;
    bool online;
    bool unlocked;
  };
  for (Case c : {Case{"", true, true}, Case{"rewarded=nofill second=off", true, false},
                 Case{"network=none", false, false}}) {
    SCOPED_TRACE(c.settings);
    Selection s({.settings = c.settings});
    s.screen->Next();
    s.screen->Next();
    s.screen->WatchVideo();
    EXPECT_EQ(s.on("Canvas/PermissionForAd"), c.online);
    EXPECT_EQ(s.on("Canvas/CheckInternet"), !c.online);
    // WatchVideo only asks for permission, and this answer starts the video. Offline the question
    // never opens, so there is nothing to answer.
    if (c.online) s.screen->WatchVideo_yes();
    // Long enough for the video to finish or fail before the results are read.
    s.l.world.run(8.0);
    EXPECT_EQ(s.screen->owned(2), c.unlocked);
    EXPECT_EQ(s.l.store.getInt("2"), c.unlocked ? 1 : 0);
    EXPECT_EQ(s.on("Canvas/Hud/Select"), c.unlocked);
    EXPECT_EQ(s.on("Canvas/Hud/Video"), !c.unlocked);
    EXPECT_EQ(s.on("Canvas/Rewarded"), c.unlocked);
    // The same panel appears for a video that failed while online, not only for a missing network.
    EXPECT_EQ(s.on("Canvas/CheckInternet"), !c.unlocked);
    EXPECT_FALSE(s.on("Canvas/PermissionForAd") && c.unlocked);
  }
}

TEST(WolfSelection, SelectStoresTheOwnedChoiceOfItsOwnKindAndMovesOnUnlessTheContentDoes) {
  // The index is the number of Next calls before Select, and stored is the value expected under
  // key. A key that was never written reads as 0, which is how the last case shows that nothing
  // was stored; that case still moves on to the next scene. With loading set to "yes" the scene
  // must stay, since the change is left to the content.
  struct Case {
    const char* type;
    const char* loading;
    int index;
    const char* key;
    int stored;
    const char* sceneAfter;
  };
  const Case cases[] = {
      {"horse", "no", 1, "EquipedItemhorse", 1, "05_Horse Customize"},
      {"human", "no", 1, "EquipedItemhuman", 1, "07_LevelSelection"},
      {"horse", "yes", 1, "EquipedItemhorse", 1, "04_Horse Selection"},
      {"horse", "no", 3, "EquipedItemhorse", 0, "05_Horse Customize"},  // model 3 is not owned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.type, c.loading, c.index));
    Selection s({.type = c.type, .loading = c.loading});
    // Written after the screen has started, so ownership of model 1 has to be read from the store
    // later than that.
    s.l.store.setInt(fmt::format("BuyItem_{}1", c.type), 1);
    for (int i = 0; i < c.index; ++i) s.screen->Next();
    s.screen->Select();
    s.l.world.step();
    EXPECT_EQ(s.l.store.getInt(c.key), c.stored);
    // The key of the other kind must stay unwritten.
    EXPECT_EQ(s.l.store.getInt(std::string_view(c.type) == "horse" ? "EquipedItemhuman" : "EquipedItemhorse"), 0);
    EXPECT_EQ(s.l.world.activeSceneName(), c.sceneAfter);
  }
}

TEST(WolfSelection, EscapeGoesBackOneSceneWhenItGoesDown) {
  {
    // The inner block ends this game before the second one is launched, so the two do not overlap.
    Selection s;
    s.l.world.system<InputSystem>().driver().press("Escape");
    s.l.world.runFrames(2);
    EXPECT_EQ(s.l.world.activeSceneName(), "03_ModeSelection");
  }
  // A key already held when the screen comes up is not a press: the screen the held
  // key went back to does not step back again and again.
  Selection s;
  s.l.world.system<InputSystem>().driver().hold("Escape");
  s.l.world.runFrames(2);
  ASSERT_EQ(s.l.world.activeSceneName(), "03_ModeSelection");
  // Returns to the selection scene while Escape is still down. The content is built again because
  // it belonged to the scene that was left.
  s.l.world.loadSceneNow("04_Horse Selection");
  ASSERT_TRUE(buildScene(s.l.world, screenText("horse", false, "no")));
  s.l.world.runFrames(5);
  EXPECT_EQ(s.l.world.activeSceneName(), "04_Horse Selection");
}

TEST(WolfSelection, TheEntryInterstitialRunsOncePerMenuVisit) {
  Selection s({.useAd = true});
  EXPECT_TRUE(s.on("Canvas/ShowingAd"));
  // The count is taken here and compared as a difference, so interstitials shown during the
  // start-up do not matter.
  const std::size_t before = s.l.record().countPrefix("interstitial.show");
  // The interstitial comes up within 2.1 s of the screen's first step; until then the ShowingAd
  // panel announces it.
  s.l.world.run(2.1);
  EXPECT_EQ(s.l.record().countPrefix("interstitial.show"), before + 1);
  // Leaves time for the interstitial to close, after which the panel is gone and the static flag
  // records that it ran.
  s.l.world.run(8.0);
  EXPECT_FALSE(s.on("Canvas/ShowingAd"));
  EXPECT_TRUE(WolfSelection::AdForReturnBtn);

  // The next selection screen before the main menu starts again shows none.
  s.l.world.loadSceneNow("06_Player Selection");
  ASSERT_TRUE(buildScene(s.l.world, screenText("human", true, "no")));
  s.l.world.step();
  EXPECT_FALSE(s.on("Canvas/ShowingAd"));
  // Longer than the 2.1 s in which the first interstitial appeared, so a second one would have
  // been counted by now.
  s.l.world.run(3.0);
  EXPECT_EQ(s.l.record().countPrefix("interstitial.show"), before + 1);
}

TEST(WolfSelection, PlayerAnimSetsTheFiguresState) {
  Selection s;
  // The number goes to the animator's Integer parameter State, which the content declares, and is
  // read back from there.
  s.screen->PlayerAnim(3);
  EXPECT_EQ(s.l.world.find("Figure")->getComponent<Animator>()->getInteger("State"), 3);
}

TEST(WolfSelection, AStartingIndexOutsideTheModelsShowsNothingAndBreaksNothing) {
  Selection s;
  // If Items alone set the limit, six calls of Next would reach index 6. The index must stop at 3,
  // the last entry ModelSpecs really holds.
  s.screen->Items = 9;  // more than ModelSpecs holds
  for (int i = 0; i < 6; ++i) s.screen->Next();
  EXPECT_EQ(s.screen->arrayIndex, 3);
  // Set directly, past the check in Next, so Buy, Yes, AdReward and the per-frame work of the
  // following second each have to cope with an index that has no model.
  s.screen->arrayIndex = 7;
  s.screen->Buy();
  s.screen->Yes();
  s.screen->AdReward();
  s.l.world.run(1.0);
  EXPECT_EQ(s.cash(), 0);
  // The reward must not be stored under an index that has no model.
  EXPECT_EQ(s.l.store.getInt("BuyItem_horse7"), 0);
}

}  // namespace
