#pragma once

#include "common/GameEnums.h"
#include "frontend/SelectedModelCharacteristics.h"
#include "monetisation/WatchVideoScreen.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace platform {
class Camera;
class Image;
class Text;
}  // namespace platform

namespace game {

// The horse selection and the rider selection (`playerType`): a row of models browsed
// with Next and Previous while the showroom camera glides to the one on show, bought
// with coins after a confirmation or unlocked by a rewarded video, and selected for play.
// Ownership, the choice and the balance live in the store.
class WolfSelection : public WatchVideoScreen {
 public:
  static constexpr Rules kPrompt{.testsReachabilityOnOffer = true,
                                 .whileWaiting = WhileWaiting::KeepQuestion,
                                 .clicks = true};

  template <class T>
  using Ref = platform::Ref<T>;

  PlayerType playerType = PlayerType::horse;
  SetLoading UseLoading = SetLoading::no;
  bool useAd = false;
  // The entry interstitial has been shown since the main menu last started.
  static inline bool AdForReturnBtn = false;
  static inline Ref<WolfSelection> instance;
  int Items = 0;  // models offered; at most the length of ModelSpecs
  int arrayIndex = 0;
  std::vector<SelectedModelCharacteristics> ModelSpecs;
  std::vector<Ref<platform::Image>> specsSlider;  // speed, attack, sense
  Ref<platform::Camera> StoreCamera;
  platform::Vec3 cameraOffset{0.0f, 1.0f, 0.0f};
  ObjectRef PlayerCharacter;
  Ref<platform::Text> totalCashText;
  Ref<platform::Text> PriceText;
  Ref<platform::Text> NameText;
  ObjectRef PriceBar;
  ObjectRef buyButton;
  ObjectRef selectButton;
  ObjectRef nextButton;
  ObjectRef previousButton;
  ObjectRef Play;
  ObjectRef hud;
  ObjectRef ShowingAd;
  ObjectRef ConfirmBuy;
  ObjectRef NECMessage;
  ObjectRef VideoAdNotAvailable;

  WolfSelection() : WatchVideoScreen(kPrompt) {}

  void onStart() override;
  void onUpdate() override;

  void Next();
  void Previous();
  void Buy();
  void Yes();
  void No();
  void OKButton();
  void Ok_VideoAdNotAvailable();
  void OK_RewardGiven();
  void Select();
  void Back_Scene();
  void Next_Scene();
  void PlayerAnim(int state);
  void AdReward() override;

  // The models offered: Items, or fewer when ModelSpecs is shorter.
  int count() const;
  bool owned(int index);

  static void reflect(platform::Reflector<WolfSelection>& r);

 private:
  const SelectedModelCharacteristics* model(int index) const;
  platform::Sequence entryAdvert();
  void refreshModel();
  void updateBrowseButtons();
  void unlock(int index);

  // The model a confirmation was opened for; -1 when none is pending. Yes pays only
  // for it, once.
  int pendingPurchase_ = -1;
};

}  // namespace game
