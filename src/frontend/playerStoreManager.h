#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AudioSource;
class Slider;
class Text;
}  // namespace platform

namespace game {

// The item store: a row of items, each with a panel, a model, three property bars and a
// price label, browsed, bought with coins after a confirmation, and equipped. Every
// button goes through BtnController or YNButton by its name.
class playerStoreManager : public platform::Behaviour {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using ObjectRef = platform::Ref<platform::GameObject>;

  std::vector<ObjectRef> itemSwipe;  // one panel per item: the item count
  std::vector<ObjectRef> ModelSwipe;
  Ref<platform::Slider> FirstProperty;
  Ref<platform::Slider> SecondProperty;
  Ref<platform::Slider> ThirdProperty;
  std::vector<float> FirstValues;
  std::vector<float> SecondValues;
  std::vector<float> ThirdValues;
  std::vector<Ref<platform::Text>> ItemPrices;  // each label's text is its item's price
  std::vector<ObjectRef> ItemPricesImages;
  int arrayIndex = 0;
  // The price of the item on show; negative when its label holds no price, which makes
  // the item impossible to buy.
  int ItemPrice = 0;
  bool confirmation = false;  // a confirmation is open for the item on show
  Ref<platform::Text> totalCashText;
  ObjectRef buy_button;
  ObjectRef select_button;
  ObjectRef selected_button;
  ObjectRef next_button;
  ObjectRef prev_button;
  ObjectRef ConfirmBuy;
  ObjectRef NECMessage;
  ObjectRef VideoButton;
  Ref<platform::AudioSource> BtnClickSound;

  void onStart() override;

  // "Next", "Previous", "Buy", "Equipe", "Back", "Proceed".
  void BtnController(const std::string& name);
  // "Yes", "No".
  void YNButton(const std::string& btnName);
  void OKButton();
  void BtnSoundControl();

  int count() const { return static_cast<int>(itemSwipe.size()); }
  bool owned(int index);

  // The price a label's text gives: a whole number of coins, 0 or more, alone (spaces
  // around it allowed). Anything else is no price.
  static std::optional<int> parsePrice(std::string_view text);

  static void reflect(platform::Reflector<playerStoreManager>& r);

 private:
  void showValues();
  void refreshItems();
  void updateBrowseButtons();
  void buy();
  void pay();

  int confirmedItem_ = -1;  // the item the open confirmation is for
};

}  // namespace game
