/*
 * Turns a mode button into a stored mode number and leads on to the next scene behind a loading
 * panel. SelectMode checks and stores the number, moves the highlight and makes Play usable.
 * OnPlayBtn then goes through LoadingScreen and LoadingWait, which build a plan for the shared
 * runLoading sequence, with banner swaps as callbacks. Going back skips all that and loads the
 * previous scene directly.
 */
#include "frontend/ModeSelection.h"

#include "audio/SoundsManager.h"
#include "common/ProgressKeys.h"
#include "frontend/LoadingSequence.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
// Stays silent when there is no sound manager.
void playSound(SoundsLocation slot) {
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(slot);
}
}  // namespace

void ModeSelection::reflect(platform::Reflector<ModeSelection>& r) {
  r.describe("The mode selection: a button per mode stores the mode number; Play goes on, Back returns.");
  r.field("ModeBtns", &ModeSelection::ModeBtns)
      .field("PlayBtn", &ModeSelection::PlayBtn)
      .field("Loading", &ModeSelection::Loading)
      .field("LoadingTitile", &ModeSelection::LoadingTitile)
      .field("LoadingAd", &ModeSelection::LoadingAd)
      .op("SelectMode", &ModeSelection::SelectMode)
      .op("OnPlayBtn", &ModeSelection::OnPlayBtn)
      .op("OnBackBtn", &ModeSelection::OnBackBtn)
      .op("SetLoadingText", &ModeSelection::SetLoadingText);
}

// The press, not the hold: a held key would step back again in every frame, through
// one screen after another.
void ModeSelection::onUpdate() {
  if (world().system<platform::InputSystem>().keyPressed("Escape")) OnBackBtn();
}

// Modes count from 1 and the list from 0. With three buttons, 1 to 3 are accepted and 3 lights
// entry 2, while 0 and 4 are refused with a warning. A refused press still clicks but keeps the
// stored mode and highlight.
void ModeSelection::SelectMode(int SelectNum) {
  if (SelectNum < 1 || SelectNum > static_cast<int>(ModeBtns.size())) {
    platform::log::warningf("Mode {} has no mode button (there are {}); the mode stays as it was", SelectNum,
                            ModeBtns.size());
    playSound(SoundsLocation::ButtonSound);
    return;
  }
  prefs().setInt(keys::kSceneNumber, SelectNum);
  // Every highlight goes off first, so the earlier choice need not be known. Buttons that are
  // missing or have no child are passed over.
  for (auto& b : ModeBtns)
    if (platform::GameObject* o = b.get(); o && o->childCount() > 0) o->child(0)->setActive(false);
  if (platform::GameObject* chosen = ModeBtns[static_cast<std::size_t>(SelectNum - 1)].get();
      chosen && chosen->childCount() > 0)
    chosen->child(0)->setActive(true);
  // Play is enabled only after a valid choice has been stored.
  if (platform::GameObject* play = PlayBtn.get())
    if (auto* button = play->getComponent<platform::Button>()) button->setInteractable(true);
  playSound(SoundsLocation::ButtonSound);
}

// With the first delay of 1 set in LoadingWait, the next scene loads about four seconds after the
// press.
void ModeSelection::OnPlayBtn() {
  playSound(SoundsLocation::PlayBtnSoun);
  LoadingScreen(world().activeSceneIndex() + 1, 3.0f);
}

void ModeSelection::OnBackBtn() {
  playSound(SoundsLocation::ButtonSound);
  world().loadScene(world().activeSceneIndex() - 1);
}

void ModeSelection::LoadingScreen(int SceneNum, float TimeToLoad) {
  startSequence(LoadingWait(SceneNum, TimeToLoad));
}

// Not a coroutine itself: it fills the plan at once and returns the sequence from runLoading,
// which runs only once it is started. SceneNum should be 0 or higher, as no scene name is set to
// fall back on.
platform::Sequence ModeSelection::LoadingWait(int SceneNum, float TimeToLoad) {
  LoadingPlan plan;
  plan.panel = Loading;
  plan.title = LoadingTitile;
  plan.adSprite = LoadingAd;
  // The advert picture needs both a connection and an answered probe; otherwise the title stays.
  plan.swapTitle = TitleSwap::OnlineWithoutAdFailure;
  plan.firstDelay = 1.0f;
  plan.timeToLoad = TimeToLoad;
  plan.sceneIndex = SceneNum;
  plan.adverts.probeAnswered = &MobAdsNetwork::probeAnswered;
  // Runs after the first delay, putting the custom banner in place of the normal one for the rest
  // of the wait.
  plan.adverts.towardsLoad = MobAdsNetwork::onManager([](MobAdsNetwork& ads) {
    ads.ShowCustomBanner();
    ads.HideBanner();
  });
  // Reverses that swap just before the load, so the next scene starts with the normal banner.
  plan.adverts.backAgain = MobAdsNetwork::onManager([](MobAdsNetwork& ads) {
    ads.ShowBanner();
    ads.HideCustomBanner();
  });
  return runLoading(*this, std::move(plan));
}

// Applies the same rule as the sequence, so both show the same title under the same conditions.
void ModeSelection::SetLoadingText() {
  swapLoadingTitle(world(), LoadingTitile.get(), LoadingAd, TitleSwap::OnlineWithoutAdFailure,
                   &MobAdsNetwork::probeAnswered);
}

}  // namespace game
