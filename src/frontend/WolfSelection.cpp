/*
 * Runs one browse-and-buy screen for horses or riders, with playerType choosing whose store
 * entries are used. arrayIndex is the state most methods share: Next and Previous move it and have
 * refreshModel set the texts and buttons, while onUpdate eases the bars and the camera towards the
 * same model. A coin purchase takes two steps, Buy noting the model in pendingPurchase_ and Yes
 * paying for it; a video reward arrives through AdReward. Both ways go through unlock, after which
 * Select can store the model as the choice.
 */
#include "frontend/WolfSelection.h"

#include "audio/SoundsManager.h"
#include "common/ProgressKeys.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace game {

using platform::setActive;

namespace {

void playSound(SoundsLocation slot) {
  if (SoundsManager* sounds = SoundsManager::instance.get()) sounds->Play_Sound(slot);
}
void click() { playSound(SoundsLocation::ButtonSound); }

void setText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (platform::Text* t = text.get()) t->setText(value);
}

// A missing object, or one without a Button, is passed over.
void setInteractable(const platform::Ref<platform::GameObject>& object, bool interactable) {
  if (platform::GameObject* o = object.get())
    if (auto* b = o->getComponent<platform::Button>()) b->setInteractable(interactable);
}

}  // namespace

void WolfSelection::reflect(platform::Reflector<WolfSelection>& r) {
  r.describe(
      "The horse or rider selection: browse the models, buy or unlock one with a video, and select it for play.");
  r.instance(&WolfSelection::instance)
      .field("playerType", &WolfSelection::playerType)
      .field("UseLoading", &WolfSelection::UseLoading)
      .field("useAd", &WolfSelection::useAd)
      .field("Items", &WolfSelection::Items)
      .field("arrayIndex", &WolfSelection::arrayIndex)
      .field("ModelSpecs", &WolfSelection::ModelSpecs)
      .field("specsSlider", &WolfSelection::specsSlider)
      .field("StoreCamera", &WolfSelection::StoreCamera)
      .field("cameraOffset", &WolfSelection::cameraOffset)
      .field("PlayerCharacter", &WolfSelection::PlayerCharacter)
      .field("totalCashText", &WolfSelection::totalCashText)
      .field("PriceText", &WolfSelection::PriceText)
      .field("NameText", &WolfSelection::NameText)
      .field("PriceBar", &WolfSelection::PriceBar)
      .field("buyButton", &WolfSelection::buyButton)
      .field("selectButton", &WolfSelection::selectButton)
      .field("nextButton", &WolfSelection::nextButton)
      .field("previousButton", &WolfSelection::previousButton)
      .field("Play", &WolfSelection::Play)
      .field("hud", &WolfSelection::hud)
      .field("ShowingAd", &WolfSelection::ShowingAd)
      .field("ConfirmBuy", &WolfSelection::ConfirmBuy)
      .field("NECMessage", &WolfSelection::NECMessage)
      .field("VideoAdNotAvailable", &WolfSelection::VideoAdNotAvailable)
      .base<WatchVideoScreen>()
      .op("Next", &WolfSelection::Next)
      .op("Previous", &WolfSelection::Previous)
      .op("Buy", &WolfSelection::Buy)
      .op("Yes", &WolfSelection::Yes)
      .op("No", &WolfSelection::No)
      .op("OKButton", &WolfSelection::OKButton)
      .op("Ok_VideoAdNotAvailable", &WolfSelection::Ok_VideoAdNotAvailable)
      .op("OK_RewardGiven", &WolfSelection::OK_RewardGiven)
      .op("Select", &WolfSelection::Select)
      .op("Back_Scene", &WolfSelection::Back_Scene)
      .op("Next_Scene", &WolfSelection::Next_Scene)
      .op("PlayerAnim", &WolfSelection::PlayerAnim)
      .rule("Items lies between 1 and the ModelSpecs entries, arrayIndex within them, and no price is negative",
            [](const WolfSelection& s, std::vector<platform::RuleFinding>& out) {
              const std::size_t specs = s.ModelSpecs.size();
              // The start index is judged only once Items is valid, so one wrong count does not
              // give two findings. Prices are checked for the whole list, including entries beyond
              // Items.
              if (s.Items < 1 || static_cast<std::size_t>(s.Items) > specs)
                out.push_back({"Items", fmt::format("is {}; it must lie between 1 and the {} entries of ModelSpecs",
                                                    s.Items, specs)});
              else if (s.arrayIndex < 0 || s.arrayIndex >= s.Items)
                out.push_back(
                    {"arrayIndex", fmt::format("is {}; the screen offers models 0 to {}", s.arrayIndex, s.Items - 1)});
              for (std::size_t i = 0; i < specs; ++i)
                if (s.ModelSpecs[i].Price < 0)
                  out.push_back({fmt::format("ModelSpecs[{}].Price", i),
                                 fmt::format("is {}; a price cannot be negative", s.ModelSpecs[i].Price)});
            });
}

// The smaller of the two sizes wins: Items 6 with 4 specs offers 4 models. A negative Items gives
// 0, which makes model() null for every index.
int WolfSelection::count() const {
  return std::max(0, std::min(Items, static_cast<int>(ModelSpecs.size())));
}

// Doubles as the range check for the other methods: null means the index is not offered, even if
// ModelSpecs has a longer tail.
const SelectedModelCharacteristics* WolfSelection::model(int index) const {
  return index >= 0 && index < count() ? &ModelSpecs[static_cast<std::size_t>(index)] : nullptr;
}

// Ownership is looked up by player type and index together, and only a stored 1 counts.
bool WolfSelection::owned(int index) { return prefs().getInt(keys::modelOwned(playerType, index)) == 1; }

void WolfSelection::onStart() {
  instance = Ref<WolfSelection>(this);
  // The flag is static, so returning to this screen in the same run skips the advert until the
  // flag is cleared elsewhere. It is set as soon as the sequence is started.
  if (useAd && !AdForReturnBtn) {
    setActive(ShowingAd, true);
    startSequence(entryAdvert());
    AdForReturnBtn = true;
  }
  platform::log::info(std::string(platform::enumName(playerType)));
  const SelectedModelCharacteristics* shown = model(arrayIndex);
  if (shown)
    setText(NameText, shown->Name);
  else
    platform::log::warningf("The {} screen starts at model {} but offers {}; no model is shown",
                            platform::enumName(playerType), arrayIndex, count());
  setText(totalCashText, std::to_string(prefs().getInt(keys::kCash)));

  world().setTimeScale(1.0f);
  // The first horse and the first rider are granted at each start, whichever screen this is. This
  // has to come before the owned() test below, or a fresh store would not offer Select for model
  // 0.
  prefs().setInt(keys::modelOwned(PlayerType::horse, 0), 1);
  prefs().setInt(keys::modelOwned(PlayerType::human, 0), 1);
  setActive(Play, false);
  // A start model that is not owned leaves these buttons as the scene has them until refreshModel
  // runs.
  if (shown && owned(arrayIndex)) {
    setActive(WatchVideoBtn, false);
    setActive(buyButton, false);
    setActive(selectButton, true);
  }
  updateBrowseButtons();
}

// The panel opened by onStart stays up for about 4 s, with the interstitial requested halfway.
// Without an advert manager it still closes.
platform::Sequence WolfSelection::entryAdvert() {
  co_await platform::wait(2.0f);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
  co_await platform::wait(2.0f);
  setActive(ShowingAd, false);
}

void WolfSelection::onUpdate() {
  // On the press, not while held: a held key would step back a scene in every frame.
  if (world().system<platform::InputSystem>().keyPressed("Escape")) Back_Scene();
  const SelectedModelCharacteristics* shown = model(arrayIndex);
  if (!shown) return;
  const float dt = deltaTime();
  // The specs run from 0 to 100 and the fill amount from 0 to 1, so a Speed of 80 becomes 0.8.
  const float targets[3] = {shown->Speed / 100.0f, shown->Attack / 100.0f, shown->Sense / 100.0f};
  // Stops at three bars or at the end of a shorter list. Each frame covers the fraction dt of the
  // remaining gap: at 0.02 s, a bar at 0 heading for 0.8 moves to 0.016.
  for (std::size_t k = 0; k < 3 && k < specsSlider.size(); ++k)
    if (platform::Image* bar = specsSlider[k].get())
      bar->setFillAmount(platform::math::lerp(bar->fillAmount, targets[k], dt));
  if (platform::Camera* camera = StoreCamera.get()) {
    platform::Transform& t = camera->transform();
    // At 0.02 s the camera covers a tenth of the remaining way. The cap matters on a slow frame:
    // 0.5 s would give 2.5 and throw the camera past its target.
    const float step = std::min(dt * 5.0f, 1.0f);
    // Stands the camera 15 units back along its own view direction, then adds the offset. Looking
    // along +z at a model at (3, 0, 0) with the default offset, it aims for (3, 1, -15).
    const platform::Vec3 target = shown->itemPos - 15.0f * t.forward() + cameraOffset;
    t.setPosition(t.position() + (target - t.position()) * step);
  }
}

void WolfSelection::updateBrowseButtons() {
  // Compares without subtracting from the count: with 4 models, index 3 gives 4 < 4 and Next is
  // disabled, as it is for an empty offer.
  setInteractable(nextButton, arrayIndex + 1 < count());
  setInteractable(previousButton, arrayIndex > 0);
}

void WolfSelection::refreshModel() {
  const SelectedModelCharacteristics* shown = model(arrayIndex);
  if (!shown) return;
  setText(NameText, shown->Name);
  setText(PriceText, std::to_string(shown->Price));
  if (owned(arrayIndex)) {
    setActive(selectButton, true);
    setActive(WatchVideoBtn, false);
    setActive(buyButton, false);
    return;
  }
  // A model that is not owned offers one way to get it: the video button, or the price bar with
  // the buy button.
  const bool byVideo = shown->UnlockScenerio == UnlockScenerio::Reward;
  setActive(selectButton, false);
  setActive(WatchVideoBtn, byVideo);
  setActive(PriceBar, !byVideo);
  setActive(Play, false);
  // A price of 0 passes and makes the model free; only a negative one takes the buy button away.
  if (!byVideo && shown->Price < 0) {
    platform::log::warningf("{} has the price {}; it cannot be bought", shown->Name, shown->Price);
    setActive(buyButton, false);
    return;
  }
  setActive(buyButton, !byVideo);
}

void WolfSelection::Next() {
  // The end of the row is tested here as well as on the button, so a further call changes no model
  // and only plays the sound.
  if (arrayIndex < count() - 1) {
    ++arrayIndex;
    refreshModel();
  }
  updateBrowseButtons();
  playSound(SoundsLocation::N_P_BtnSoun);
}

void WolfSelection::Previous() {
  if (arrayIndex > 0) {
    --arrayIndex;
    refreshModel();
  }
  updateBrowseButtons();
  playSound(SoundsLocation::N_P_BtnSoun);
}

void WolfSelection::Buy() {
  // Dropped first, so that the paths which open no confirmation also leave nothing for Yes to pay.
  pendingPurchase_ = -1;
  const SelectedModelCharacteristics* shown = model(arrayIndex);
  if (!shown || owned(arrayIndex) || shown->Price < 0) {
    if (shown)
      platform::log::warningf("{} is {}; there is nothing to buy", shown->Name,
                              shown->Price < 0 ? "without a valid price" : "owned already");
    click();
    return;
  }
  // A balance equal to the price is enough. Nothing is charged here; only the index is kept for
  // Yes.
  if (prefs().getInt(keys::kCash) >= shown->Price) {
    pendingPurchase_ = arrayIndex;
    setActive(ConfirmBuy, true);
  } else {
    setActive(NECMessage, true);
  }
  click();
  // The hud stays hidden while a dialog is open; Yes, No and OKButton bring it back.
  setActive(hud, false);
}

void WolfSelection::Yes() {
  // Taken and cleared before anything else, so a second Yes finds -1, for which model() is null,
  // and is refused.
  const int index = pendingPurchase_;
  pendingPurchase_ = -1;
  // Can be null, so the test for it has to stay first in the chain below: the later ones read the
  // price through it.
  const SelectedModelCharacteristics* shown = model(index);
  const int cash = prefs().getInt(keys::kCash);
  // A purchase pays once and never takes the balance below 0: a Yes without an open
  // confirmation for the model on show (a second Yes, a mis-bound button) pays nothing.
  const char* refused = !shown || index != arrayIndex ? "no purchase is waiting for confirmation"
                        : owned(index)                ? "the model is owned already"
                        : shown->Price < 0            ? "the model has no valid price"
                        : cash < shown->Price         ? "the balance does not cover the price"
                                                      : nullptr;
  if (refused) {
    platform::log::warningf("Purchase not made: {}; nothing is charged", refused);
    setActive(ConfirmBuy, false);
    setActive(hud, true);
    click();
    return;
  }
  setText(PriceText, std::to_string(shown->Price));
  // Cannot fall below 0, as a balance under the price was refused above: 1200 with a price of 500
  // leaves 700.
  const int balance = cash - shown->Price;
  prefs().setInt(keys::kCash, balance);
  setText(totalCashText, "$ " + std::to_string(balance));
  unlock(index);
  // Hides the button that refreshModel had put up for this way of unlocking.
  if (shown->UnlockScenerio == UnlockScenerio::Reward)
    setActive(WatchVideoBtn, false);
  else
    setActive(buyButton, false);
  setActive(selectButton, true);
  setActive(ConfirmBuy, false);
  setActive(hud, true);
  // The reward message also serves coin purchases; OK_RewardGiven closes it.
  setActive(youAreRewarded, true);
  click();
}

void WolfSelection::No() {
  // Forgets the model, so a later Yes without a new Buy charges nothing.
  pendingPurchase_ = -1;
  setActive(hud, true);
  setActive(ConfirmBuy, false);
  click();
}

void WolfSelection::OKButton() {
  setActive(NECMessage, false);
  setActive(hud, true);
  click();
}

void WolfSelection::OK_RewardGiven() {
  setActive(youAreRewarded, false);
  setActive(hud, true);
  click();
}

void WolfSelection::Ok_VideoAdNotAvailable() {
  click();
  // Closes both the notice and the advert question, which returns the player to browsing.
  setActive(VideoAdNotAvailable, false);
  setActive(PermissionForAd, false);
}

// Writes two entries: the one owned() reads, and a second whose key is made from the index alone,
// without the player type.
void WolfSelection::unlock(int index) {
  prefs().setInt(keys::modelOwned(playerType, index), 1);
  prefs().setInt(keys::unlockedIndex(index), 1);
}

void WolfSelection::AdReward() {
  // The reward goes to the model on show when it arrives, and costs no coins. The check keeps an
  // index outside the offer from being written to the store.
  if (!model(arrayIndex)) {
    platform::log::warningf("Rewarded for model {} of the {} screen, which offers {}; nothing unlocked",
                            arrayIndex, platform::enumName(playerType), count());
    return;
  }
  unlock(arrayIndex);
  setActive(selectButton, true);
}

void WolfSelection::Select() {
  // Only an owned model becomes the choice; otherwise the earlier one stays stored. The scene
  // change below does not depend on it.
  if (model(arrayIndex) && owned(arrayIndex)) prefs().setInt(keys::modelChosen(playerType), arrayIndex);
  Next_Scene();
  playSound(SoundsLocation::PlayBtnSoun);
}

void WolfSelection::Next_Scene() {
  // Goes by scene index, so the next scene in the list must be the one meant to follow; Back_Scene
  // relies on the same order.
  if (UseLoading == SetLoading::no) world().loadScene(world().activeSceneIndex() + 1);
}

void WolfSelection::Back_Scene() {
  click();
  world().loadScene(world().activeSceneIndex() - 1);
}

void WolfSelection::PlayerAnim(int state) {
  platform::GameObject* figure = PlayerCharacter.get();
  // A missing figure or animator makes this do nothing; the state number is passed on unchecked.
  if (!figure) return;
  if (auto* animator = figure->getComponent<platform::Animator>()) animator->setInteger("State", state);
}

}  // namespace game
