/*
 * Runs the store screen around one number, arrayIndex, the item on show: panels, models, bars,
 * price label and buttons are set to match it. Ownership, cash and the equipped item live in prefs
 * and are read again when needed, not cached here. Next and Previous move the index and then
 * redraw. A purchase takes two steps: buy() checks the balance and opens the confirmation,
 * recording the item in confirmedItem_, and YNButton checks again before pay() writes anything to
 * prefs.
 */
#include "frontend/playerStoreManager.h"

#include "common/ProgressKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <charconv>

namespace game {

using platform::setActive;

namespace {

// Entry i of one of the store's parallel lists; nullptr when the list is shorter.
template <class T>
const T* entry(const std::vector<T>& list, int i) {
  // The pointer goes into the list itself, so it holds only until the list is resized.
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// With no slider, or no value for item i, nothing is set and the bar keeps what it showed before.
void setSlider(const platform::Ref<platform::Slider>& slider, const std::vector<float>& values, int i) {
  if (platform::Slider* s = slider.get())
    if (const float* v = entry(values, i)) s->setValue(*v);
}

}  // namespace

// Trims spaces and tabs from both ends, then lets from_chars read one decimal number that must use
// up all the rest. " 250 " gives 250; "250c" stops at the c, so at differs from end and there is
// no price. A number too large for int comes back as an error, not as a wrapped value.
std::optional<int> playerStoreManager::parsePrice(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The empty test comes first so that front() is never called on an empty view. The minus test is
  // needed besides value < 0 because "-0" parses to 0 and would otherwise pass as a free item.
  if (text.empty() || error != std::errc() || at != end || value < 0 || text.front() == '-') return std::nullopt;
  return value;
}

void playerStoreManager::reflect(platform::Reflector<playerStoreManager>& r) {
  r.describe("The item store: browse the items, buy them with coins after a confirmation, and equip them.");
  r.field("itemSwipe", &playerStoreManager::itemSwipe)
      .field("ModelSwipe", &playerStoreManager::ModelSwipe)
      .field("FirstProperty", &playerStoreManager::FirstProperty)
      .field("SecondProperty", &playerStoreManager::SecondProperty)
      .field("ThirdProperty", &playerStoreManager::ThirdProperty)
      .field("FirstValues", &playerStoreManager::FirstValues)
      .field("SecondValues", &playerStoreManager::SecondValues)
      .field("ThirdValues", &playerStoreManager::ThirdValues)
      .field("ItemPrices", &playerStoreManager::ItemPrices)
      .field("ItemPricesImages", &playerStoreManager::ItemPricesImages)
      .field("arrayIndex", &playerStoreManager::arrayIndex)
      .field("ItemPrice", &playerStoreManager::ItemPrice)
      .field("confirmation", &playerStoreManager::confirmation)
      .field("totalCashText", &playerStoreManager::totalCashText)
      .field("buy_button", &playerStoreManager::buy_button)
      .field("select_button", &playerStoreManager::select_button)
      .field("selected_button", &playerStoreManager::selected_button)
      .field("next_button", &playerStoreManager::next_button)
      .field("prev_button", &playerStoreManager::prev_button)
      .field("ConfirmBuy", &playerStoreManager::ConfirmBuy)
      .field("NECMessage", &playerStoreManager::NECMessage)
      .field("VideoButton", &playerStoreManager::VideoButton)
      .field("BtnClickSound", &playerStoreManager::BtnClickSound)
      .op("BtnController", &playerStoreManager::BtnController)
      .op("YNButton", &playerStoreManager::YNButton)
      .op("OKButton", &playerStoreManager::OKButton)
      .op("BtnSoundControl", &playerStoreManager::BtnSoundControl)
      .rule("every list has an entry per item, arrayIndex is an item, and the price labels read whole coin numbers",
            [](const playerStoreManager& s, std::vector<platform::RuleFinding>& out) {
              const std::size_t items = s.itemSwipe.size();
              const std::pair<const char*, std::size_t> lists[] = {
                  {"ModelSwipe", s.ModelSwipe.size()},     {"FirstValues", s.FirstValues.size()},
                  {"SecondValues", s.SecondValues.size()}, {"ThirdValues", s.ThirdValues.size()},
                  {"ItemPrices", s.ItemPrices.size()},     {"ItemPricesImages", s.ItemPricesImages.size()}};
              // itemSwipe is the yardstick because count() is taken from it; a list of another
              // length would leave some item without its value, model or label.
              for (const auto& [name, size] : lists)
                if (size != items)
                  out.push_back({name, fmt::format("holds {} entries; itemSwipe has {} items", size, items)});
              if (s.arrayIndex < 0 || static_cast<std::size_t>(s.arrayIndex) >= items)
                out.push_back({"arrayIndex", fmt::format("is {}; the store has {} items", s.arrayIndex, items)});
              // Slots without a label are skipped here. ItemPrice is compared for the starting
              // item only: onStart does not read the label, so the authored ItemPrice is what
              // buy() uses until the first move to another item.
              for (std::size_t i = 0; i < s.ItemPrices.size(); ++i) {
                const platform::Text* label = s.ItemPrices[i].get();
                if (!label) continue;
                const auto price = parsePrice(label->text);
                if (!price)
                  out.push_back({fmt::format("ItemPrices[{}]", i),
                                 fmt::format("'{}' is not a price (a whole number of coins, 0 or more)", label->text)});
                else if (static_cast<int>(i) == s.arrayIndex && *price != s.ItemPrice)
                  out.push_back({"ItemPrice", fmt::format("is {} but the label of the starting item {} reads {}",
                                                          s.ItemPrice, i, *price)});
              }
            });
}

// Only the value 1 under the item's own key counts as owned.
bool playerStoreManager::owned(int index) { return prefs().getInt(keys::storeItemOwned(index)) == 1; }

// The setting is read on each click, so switching sound on or off takes effect at the next one.
void playerStoreManager::BtnSoundControl() {
  if (prefs().getInt(keys::kSound) != 1) return;
  if (platform::AudioSource* s = BtnClickSound.get()) s->play();
}

// Reads arrayIndex, so it has to run after the index has changed.
void playerStoreManager::showValues() {
  setSlider(FirstProperty, FirstValues, arrayIndex);
  setSlider(SecondProperty, SecondValues, arrayIndex);
  setSlider(ThirdProperty, ThirdValues, arrayIndex);
}

// Offers a direction only when an item lies that way. With 3 items, index 0 shows just next, index
// 2 just prev; an empty store at index 0 shows neither, as 1 < 0 and 0 > 0 both fail.
void playerStoreManager::updateBrowseButtons() {
  setActive(next_button, arrayIndex + 1 < count());
  setActive(prev_button, arrayIndex > 0);
}

void playerStoreManager::onStart() {
  setActive(VideoButton, false);
  confirmation = false;
  world().setTimeScale(1.0f);
  if (platform::Text* t = totalCashText.get()) t->setText(std::to_string(prefs().getInt(keys::kCash)));
  // Item 0 is owned from the start. This is written before the owned() query below, so a store
  // that opens on item 0 already treats it as owned.
  prefs().setInt(keys::storeItemOwned(0), 1);

  const bool shown = arrayIndex >= 0 && arrayIndex < count();
  if (!shown)
    platform::log::warningf("The store starts at item {} but has {} items; no item is shown", arrayIndex, count());
  // An index outside the store matches no i, so every panel and model is switched off.
  for (int i = 0; i < count(); ++i) {
    setActive(itemSwipe[static_cast<std::size_t>(i)], i == arrayIndex);
    if (const ObjectRef* model = entry(ModelSwipe, i)) setActive(*model, i == arrayIndex);
  }
  if (shown) showValues();
  // For a starting item that is not owned, the buy, select and selected buttons stay as the scene
  // has them.
  if (shown && owned(arrayIndex)) {
    setActive(buy_button, false);
    const bool equipped = prefs().getInt(keys::kEquipeItem) == arrayIndex;
    setActive(select_button, !equipped);
    setActive(selected_button, equipped);
  }
  updateBrowseButtons();
}

// Redraws everything that depends on arrayIndex except the bars and the browse buttons. The caller
// must have the index in range: BtnController only moves it within the store.
void playerStoreManager::refreshItems() {
  for (int i = 0; i < count(); ++i) {
    const bool onShow = i == arrayIndex;
    setActive(itemSwipe[static_cast<std::size_t>(i)], onShow);
    if (const ObjectRef* model = entry(ModelSwipe, i)) setActive(*model, onShow);
  }
  const auto* label = entry(ItemPrices, arrayIndex);
  const auto* tag = entry(ItemPricesImages, arrayIndex);
  platform::Text* labelText = label ? label->get() : nullptr;
  if (owned(arrayIndex)) {
    const bool equipped = prefs().getInt(keys::kEquipeItem) == arrayIndex;
    if (labelText) labelText->setEnabled(false);
    if (tag) setActive(*tag, false);
    setActive(buy_button, false);
    setActive(select_button, !equipped);
    setActive(selected_button, equipped);
    // ItemPrice still holds the price of an item shown earlier. That does no harm, since buy() and
    // YNButton both refuse an owned item before the price could be charged.
    return;
  }
  if (labelText) labelText->setEnabled(true);
  if (tag) setActive(*tag, true);
  // A label that holds no price never reads as a free item.
  const auto price = labelText ? parsePrice(labelText->text) : std::nullopt;
  // parsePrice never returns a negative number, so -1 cannot be mistaken for a price, and buy()
  // turns it away.
  ItemPrice = price.value_or(-1);
  if (!price)
    platform::log::warningf("Item {} has no price on its label ('{}'); it cannot be bought", arrayIndex,
                            labelText ? labelText->text : std::string("no label"));
  setActive(buy_button, price.has_value());
  setActive(select_button, false);
  setActive(selected_button, false);
}

// Charges nothing; it only decides which panel opens. Any earlier confirmation is dropped first,
// so a refused attempt leaves nothing that a later "Yes" could pay for.
void playerStoreManager::buy() {
  confirmation = false;
  confirmedItem_ = -1;
  // The range tests stand before owned(), so prefs is not asked about an index outside the store.
  if (arrayIndex < 0 || arrayIndex >= count() || owned(arrayIndex) || ItemPrice < 0) {
    platform::log::warningf("Item {} is {}; there is nothing to buy", arrayIndex,
                            ItemPrice < 0 ? "without a price" : "owned already or not in the store");
    return;
  }
  // An exact balance is enough: with a price of 300, 300 coins open the confirmation and 299 open
  // NECMessage.
  if (prefs().getInt(keys::kCash) >= ItemPrice) {
    setActive(ConfirmBuy, true);
    confirmation = true;
    confirmedItem_ = arrayIndex;
  } else {
    setActive(NECMessage, true);
  }
}

// Dispatches on the button's exact name. An unknown name makes no sound and changes nothing beyond
// the refresh of the browse buttons at the end.
void playerStoreManager::BtnController(const std::string& name) {
  if (name == "Next" || name == "Previous") {
    BtnSoundControl();
    const int step = name == "Next" ? 1 : -1;
    // The target is tested before the index changes, so at either end the click is heard but the
    // item stays.
    if (arrayIndex + step >= 0 && arrayIndex + step < count()) {
      // Must precede both calls below, which read the new index. It also makes an open
      // confirmation stop matching, as confirmedItem_ still names the item left behind.
      arrayIndex += step;
      showValues();
      refreshItems();
    }
  } else if (name == "Buy") {
    BtnSoundControl();
    buy();
  } else if (name == "Equipe") {
    BtnSoundControl();
    if (owned(arrayIndex)) {
      // The store itself reads back only kEquipeItem; kCurrentItem gets the same index.
      prefs().setInt(keys::kEquipeItem, arrayIndex);
      prefs().setInt(keys::kCurrentItem, arrayIndex);
    }
    setActive(buy_button, false);
    setActive(select_button, false);
    setActive(selected_button, true);
  } else if (name == "Back") {
    BtnSoundControl();
    world().loadScene("MainMenu");
  } else if (name == "Proceed") {
    BtnSoundControl();
    world().loadScene("LevelSelection");
  }
  updateBrowseButtons();
}

// Makes no checks of its own: YNButton must have confirmed that the item is not owned and that
// cash covers ItemPrice. With 500 coins and a price of 200, 300 is stored and the total reads "$
// 300".
void playerStoreManager::pay() {
  if (const auto* label = entry(ItemPrices, arrayIndex))
    if (platform::Text* t = label->get()) t->setEnabled(false);
  if (const ObjectRef* tag = entry(ItemPricesImages, arrayIndex)) setActive(*tag, false);
  prefs().setInt(keys::storeItemOwned(arrayIndex), 1);
  const int balance = prefs().getInt(keys::kCash) - ItemPrice;
  prefs().setInt(keys::kCash, balance);
  if (platform::Text* t = totalCashText.get()) t->setText("$ " + std::to_string(balance));
  setActive(buy_button, false);
  setActive(selected_button, false);
  // Buying does not equip, so the new item is offered for selection.
  setActive(select_button, true);
}

void playerStoreManager::YNButton(const std::string& btnName) {
  BtnSoundControl();
  if (btnName == "Yes") {
    // Pays once, for the item the confirmation was opened for, and never below 0.
    const bool open = confirmation && confirmedItem_ == arrayIndex;
    // Ownership and balance are read again here because prefs may have changed since buy() looked
    // at them.
    if (open && !owned(arrayIndex) && ItemPrice >= 0 && prefs().getInt(keys::kCash) >= ItemPrice)
      pay();
    else
      platform::log::warningf("Purchase not made: {}; nothing is charged",
                              open ? "the item is owned or the balance does not cover it"
                                   : "no purchase is waiting for confirmation");
  }
  // Either answer closes the panel and clears the state after any payment, so a second "Yes" finds
  // nothing open and cannot charge twice.
  if (btnName == "Yes" || btnName == "No") {
    setActive(ConfirmBuy, false);
    confirmation = false;
    confirmedItem_ = -1;
  }
}

// No purchase state needs clearing: buy() leaves confirmation false when it opens this message.
void playerStoreManager::OKButton() {
  BtnSoundControl();
  setActive(NECMessage, false);
}

}  // namespace game
