// The item store, built from scene content.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "frontend/playerStoreManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace {

using namespace game_test;
using game::playerStoreManager;

// Three items priced by their labels; item 2's label is given by the test.
std::string storeText(const char* label2 = "300", int itemPrice = 0) {
  std::string panels, models, labels, tags;
  // Item 0 is priced "0" and item 1 "150". Only item 2's label changes between tests, so two steps
  // of Next lead to the item under test.
  const std::string prices[] = {"0", "150", label2};
  // Ids carry the item's number, so entry i of the panel, model, label and tag lists belongs to
  // the same item.
  for (int i = 0; i < 3; ++i) {
    panels += fmt::format(R"({}{{"id": "panel{}", "name": "Panel{}", "children": [
        {{"id": "label{}", "name": "Price", "components": [{{"type": "Text", "text": "{}"}}]}},
        {{"id": "tag{}", "name": "Tag"}}]}})",
                          i ? "," : "", i, i, i, prices[i], i);
    models += fmt::format(R"({}{{"id": "model{}", "name": "Model{}"}})", i ? "," : "", i, i);
    labels += fmt::format(R"({}"#label{}")", i ? "," : "", i);
    tags += fmt::format(R"({}"#tag{}")", i ? "," : "", i);
  }
  // The placeholders take labels, tags, the starting ItemPrice, models and panels in that order.
  // The slider values run by item within each list: item 1 has 0.4, 0.5 and 0.6.
  return fmt::format(R"({{"assets": {{"clips": [{{"name": "Tick", "length": 0.2}}]}}, "objects": [
    {{"name": "Store", "components": [{{"type": "playerStoreManager",
      "itemSwipe": ["#panel0", "#panel1", "#panel2"], "ModelSwipe": ["#model0", "#model1", "#model2"],
      "FirstProperty": "#p1", "SecondProperty": "#p2", "ThirdProperty": "#p3",
      "FirstValues": [0.1, 0.4, 0.7], "SecondValues": [0.2, 0.5, 0.8], "ThirdValues": [0.3, 0.6, 0.9],
      "ItemPrices": [{}], "ItemPricesImages": [{}], "arrayIndex": 0, "ItemPrice": {},
      "totalCashText": "#cash", "buy_button": "#buy", "select_button": "#select", "selected_button": "#selected",
      "next_button": "#next", "prev_button": "#prev", "ConfirmBuy": "#confirm", "NECMessage": "#nec",
      "VideoButton": "#video", "BtnClickSound": "#click"}}]}},
    {{"id": "click", "name": "Click", "components": [{{"type": "AudioSource", "playOnAwake": false, "clip": "Tick"}}]}},
    {{"name": "Models", "children": [{}]}},
    {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [{},
      {{"id": "p1", "name": "P1", "components": [{{"type": "Slider"}}]}},
      {{"id": "p2", "name": "P2", "components": [{{"type": "Slider"}}]}},
      {{"id": "p3", "name": "P3", "components": [{{"type": "Slider"}}]}},
      {{"id": "cash", "name": "Cash", "components": [{{"type": "Text"}}]}},
      {{"id": "buy", "name": "Buy"}}, {{"id": "select", "name": "Equip"}}, {{"id": "selected", "name": "Equipped", "active": false}},
      {{"id": "next", "name": "Next"}}, {{"id": "prev", "name": "Previous"}},
      {{"id": "confirm", "name": "ConfirmBuy", "active": false}}, {{"id": "nec", "name": "NotEnough", "active": false}},
      {{"id": "video", "name": "Video"}}]}}]}})",
                     labels, tags, itemPrice, models, panels);
}

struct Store {
  Launch l;
  playerStoreManager* store = nullptr;
  explicit Store(int cash = 0, const char* label2 = "300", std::function<void(MemoryPrefs&)> stored = {}) {
    l.startUp();
    // Written after the start of the game and before the scene is built, so the store screen finds
    // it. `stored` comes later and can replace the cash.
    l.store.setInt("Cash", cash);
    if (stored) stored(l.store);
    l.world.loadSceneNow("07_LevelSelection");
    EXPECT_TRUE(buildScene(l.world, storeText(label2)));
    l.world.step();
    store = l.world.find("Store")->getComponent<playerStoreManager>();
  }
  bool on(const std::string& path) { return l.world.find(path)->activeSelf(); }
  // Buy, Equip, Equipped: "100" is Buy alone.
  std::string buttons() {
    return std::string(on("Canvas/Buy") ? "1" : "0") + (on("Canvas/Equip") ? "1" : "0") +
           (on("Canvas/Equipped") ? "1" : "0");
  }
  int cash() { return l.store.getInt("Cash"); }
  // Goes to the handler by the button's name without asking whether that button is visible, so
  // tests can also press hidden ones.
  void press(const char* name) { store->BtnController(name); }
};

TEST(PlayerStore, StartsOnItsFirstItemOwnedAndEquipped) {
  Store s(240);
  // The store itself marks item 0 as bought, so there is always one item to equip.
  EXPECT_EQ(s.l.store.getInt("BuyItem_0"), 1);
  EXPECT_FALSE(s.on("Canvas/Video"));
  EXPECT_EQ(s.l.world.find("Canvas/Cash")->getComponent<Text>()->text, "240");
  EXPECT_TRUE(s.on("Canvas/Panel0"));
  EXPECT_FALSE(s.on("Canvas/Panel1"));
  EXPECT_TRUE(s.on("Models/Model0"));
  EXPECT_FALSE(s.on("Models/Model2"));
  // The second slider takes SecondValues[0].
  EXPECT_FLOAT_EQ(s.l.world.find("Canvas/P2")->getComponent<Slider>()->value, 0.2f);
  // "EquipeItem" is absent and reads as 0, the number of the item on show, so the equipped mark
  // appears without a press.
  EXPECT_EQ(s.buttons(), "001");
  EXPECT_FALSE(s.on("Canvas/Previous"));
  EXPECT_TRUE(s.on("Canvas/Next"));
}

TEST(PlayerStore, BrowsingShowsBuyForNewItemsEquipForOwnedOnesAndTheMarkForTheEquippedOne) {
  // Item 2 is owned and equipped before the store opens, which gives each of the three items a
  // different state: 0 owned, 1 new, 2 equipped.
  Store s(0, "300", [](MemoryPrefs& p) {
    p.setInt("BuyItem_2", 1);
    p.setInt("EquipeItem", 2);
  });
  s.press("Next");
  EXPECT_EQ(s.store->arrayIndex, 1);
  EXPECT_EQ(s.store->ItemPrice, 150) << "read from its label";
  EXPECT_EQ(s.buttons(), "100");
  EXPECT_TRUE(s.on("Canvas/Panel1/Tag"));
  // ThirdValues[1]: the sliders follow the item on show.
  EXPECT_FLOAT_EQ(s.l.world.find("Canvas/P3")->getComponent<Slider>()->value, 0.6f);
  s.press("Next");
  EXPECT_EQ(s.buttons(), "001") << "owned and equipped: the mark alone";
  // An owned item has its price text switched off, while the object that carries it stays.
  EXPECT_FALSE(s.l.world.find("Canvas/Panel2/Price")->getComponent<Text>()->enabled());
  EXPECT_FALSE(s.on("Canvas/Next"));
  // Item 2 is the last, so this press must leave the index where it is and not wrap round to 0.
  s.press("Next");
  EXPECT_EQ(s.store->arrayIndex, 2);
  s.press("Previous");
  s.press("Previous");
  EXPECT_EQ(s.buttons(), "010") << "owned, not equipped: Equip alone";
  EXPECT_FALSE(s.on("Canvas/Panel2"));
}

TEST(PlayerStore, BuyingWithExactlyTheBalanceLeavesZeroAndDoesNotEquip) {
  // The balance equals the price of item 1, the edge at which a purchase must still go through:
  // 150 - 150 = 0.
  Store s(150);
  s.press("Next");
  // Buy only opens the question. The cash and the ownership change with the Yes.
  s.press("Buy");
  EXPECT_TRUE(s.on("Canvas/ConfirmBuy"));
  s.store->YNButton("Yes");
  EXPECT_EQ(s.cash(), 0);
  EXPECT_EQ(s.l.world.find("Canvas/Cash")->getComponent<Text>()->text, "$ 0");
  EXPECT_EQ(s.l.store.getInt("BuyItem_1"), 1);
  EXPECT_EQ(s.l.store.getInt("BuyItem_horse1"), 0) << "the store's keys are its own";
  EXPECT_EQ(s.buttons(), "010");
  EXPECT_FALSE(s.on("Canvas/ConfirmBuy"));
  EXPECT_FALSE(s.on("Canvas/Panel1/Tag"));
  // Buying leaves the equipped item alone; equipping takes a press of its own, which writes both
  // keys checked below.
  EXPECT_EQ(s.l.store.getInt("EquipeItem"), 0);

  s.press("Equipe");
  EXPECT_EQ(s.l.store.getInt("EquipeItem"), 1);
  EXPECT_EQ(s.l.store.getInt("CurrentItem"), 1);
  EXPECT_EQ(s.buttons(), "001");
}

TEST(PlayerStore, APurchasePaysOnceForTheConfirmedItemAndNeverBelowZero) {
  struct Case {
    const char* steps;
    int cash;  // from 500
    std::vector<int> owned;
  };
  // Item 1 costs 150, so one purchase leaves 500 - 150 = 350 and a double charge would show as
  // 200. In the last case item 2 costs 300 and could be paid for, so it is the change of item that
  // stops the purchase and not the balance.
  const Case cases[] = {
      {"Next Buy Yes", 350, {1}},
      {"Next Buy Yes Yes", 350, {1}},          // a second Yes
      {"Next Buy Yes Buy Yes", 350, {1}},      // the item is owned by then
      {"Next Yes", 500, {}},                   // no confirmation
      {"Next Buy No Yes", 500, {}},            // No closed it
      {"Next Buy Next Yes", 500, {}},          // confirmed for item 1, item 2 on show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Store s(500);
    std::istringstream steps(c.steps);
    // Reads the steps word by word: Yes and No answer the question, and the others are button
    // names.
    for (std::string step; steps >> step;) {
      if (step == "Yes" || step == "No")
        s.store->YNButton(step);
      else
        s.press(step.c_str());
    }
    EXPECT_EQ(s.cash(), c.cash);
    // Item 0 is left out because it is owned from the start.
    for (int i : {1, 2})
      EXPECT_EQ(s.store->owned(i), std::find(c.owned.begin(), c.owned.end(), i) != c.owned.end()) << "item " << i;
    // Whichever way the steps end, no confirmation may stay open that a later Yes could use.
    EXPECT_FALSE(s.store->confirmation);
  }

  // 100 is less than the 150 asked: the message opens in place of the question, and the Yes that
  // follows has nothing to confirm.
  Store poor(100);
  poor.press("Next");
  poor.press("Buy");
  EXPECT_TRUE(poor.on("Canvas/NotEnough"));
  poor.store->YNButton("Yes");
  EXPECT_EQ(poor.cash(), 100);
  poor.store->OKButton();
  EXPECT_FALSE(poor.on("Canvas/NotEnough"));
}

TEST(PlayerStore, ALabelWithoutAPriceMakesTheItemImpossibleToBuy) {
  // A word, a negative number, an empty label and a number followed by text: none of them is a
  // price.
  for (const char* label : {"free", "-20", "", "12 coins"}) {
    SCOPED_TRACE(label);
    Store s(1000, label);
    s.press("Next");
    s.press("Next");
    // A negative price marks the item as not for sale. A 0 could not do that, since it is a valid
    // price.
    EXPECT_LT(s.store->ItemPrice, 0);
    EXPECT_FALSE(s.on("Canvas/Buy"));
    // The button is hidden, but its name can still reach the handler, so the purchase has to be
    // refused there as well.
    s.press("Buy");
    s.store->YNButton("Yes");
    EXPECT_EQ(s.cash(), 1000);
    EXPECT_FALSE(s.store->owned(2));
    EXPECT_TRUE(log::contains(fmt::format("Item 2 has no price on its label ('{}'); it cannot be bought", label)));
  }
}

TEST(PlayerStore, PriceLabelsHoldAWholeNumberOfCoinsAndNothingElse) {
  // Blanks around the number are accepted, a sign is not, not even a plus. The eleven digits do
  // not fit an int and give no price instead of a wrapped one. "0" gives a price of 0, which is
  // not the same as having none.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"300", 300}, {" 45 ", 45}, {"0", 0}, {"-5", std::nullopt}, {"+5", std::nullopt}, {"5x", std::nullopt},
      {"", std::nullopt}, {"99999999999", std::nullopt}, {"1.5", std::nullopt}};
  for (const auto& [text, price] : cases) EXPECT_EQ(playerStoreManager::parsePrice(text), price) << text;
}

TEST(PlayerStore, ListsShorterThanTheItemsAndAnIndexOutsideThemBreakNothing) {
  Store s(1000);
  // Shortened after the store has started, so the lists differ in length while browsing: two
  // models, one price label and no third slider value for three panels.
  s.store->ModelSwipe.pop_back();
  s.store->ItemPrices.resize(1);
  s.store->ThirdValues.clear();
  s.press("Next");
  s.press("Next");
  EXPECT_EQ(s.store->arrayIndex, 2);
  s.press("Buy");
  s.store->YNButton("Yes");
  EXPECT_EQ(s.cash(), 1000) << "an item without a price label has no price";
  // Far outside the three items. Equip, Buy, Yes and Previous must each cope with it, and neither
  // the cash nor the equipped item may change.
  s.store->arrayIndex = 9;
  s.press("Equipe");
  s.press("Buy");
  s.store->YNButton("Yes");
  s.press("Previous");
  EXPECT_EQ(s.cash(), 1000);
  EXPECT_EQ(s.l.store.getInt("EquipeItem"), 0);
}

TEST(PlayerStore, BackAndProceedLoadTheScenesOfTheirNames) {
  for (const char* button : {"Back", "Proceed"}) {
    Store s;
    s.press(button);
    // The scene changes in the step after the press.
    s.l.world.step();
    EXPECT_EQ(s.l.world.activeSceneName(), std::string_view(button) == "Back" ? "02_MainMenu" : "07_LevelSelection");
  }
}

TEST(PlayerStore, ItsClickPlaysOnlyWithTheSoundSettingOn) {
  for (int sound : {1, 0}) {
    // The setting is stored before the scene is built. No step follows the press, so the short
    // clip cannot have run out before it is checked.
    Store s(0, "300", [sound](MemoryPrefs& p) { p.setInt("Sound", sound); });
    s.press("Next");
    EXPECT_EQ(s.l.world.find("Click")->getComponent<AudioSource>()->isPlaying(), sound == 1);
  }
}

}  // namespace
