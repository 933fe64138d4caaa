/*
 * Switches between the menu entries and the panels laid over them, and starts the game from Play.
 * Two flags, isback and Isprivacy, record which panel is open, and OnExit reads both to decide
 * whether the exit question may appear. onCreate settles which controller is the live one before
 * onStart writes first-run settings and starts the menu sound. Panel methods mostly pair up: what
 * one shows, hides or swaps, its partner puts back.
 */
#include "frontend/MainMenuController.h"
#include "frontend/WolfSelection.h"

#include "audio/DontDestroy.h"
#include "audio/SoundsManager.h"
#include "common/ProgressKeys.h"
#include "common/StoreLinks.h"
#include "monetisation/G_Analytics.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace game {

using platform::setActive;

namespace {
// Prefs key set to 1 when the player accepts the policy or opens its page.
constexpr const char* kPrivacy = "Privacy";

// Does nothing when no sound manager exists, so the buttons work without one.
void click() {
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::ButtonSound);
}
}  // namespace

void MainMenuController::reflect(platform::Reflector<MainMenuController>& r) {
  r.describe("The main menu: Play, the settings and privacy panels, the exit question and the store page.");
  r.instance(&MainMenuController::instance)
      .field("MainMenu", &MainMenuController::MainMenu)
      .field("ExitPanel", &MainMenuController::ExitPanel)
      .field("PrivacyPanel", &MainMenuController::PrivacyPanel)
      .field("SettingsPanel", &MainMenuController::SettingsPanel)
      .field("isback", &MainMenuController::isback)
      .field("Isprivacy", &MainMenuController::Isprivacy)
      .op("PlayBtn", &MainMenuController::PlayBtn)
      .op("MainToSettings", &MainMenuController::MainToSettings)
      .op("Settongs_ok", &MainMenuController::Settongs_ok)
      .op("mainToPrivacyNext", &MainMenuController::mainToPrivacyNext)
      .op("OpenPrivacyUrl", &MainMenuController::OpenPrivacyUrl)
      .op("PolicyAccept", &MainMenuController::PolicyAccept)
      .op("PolicyDecline", &MainMenuController::PolicyDecline)
      .op("PrivacyToMainBack", &MainMenuController::PrivacyToMainBack)
      .op("RateUs", &MainMenuController::RateUs)
      .op("OnExit", &MainMenuController::OnExit)
      .op("ExitYes", &MainMenuController::ExitYes)
      .op("ExitNo", &MainMenuController::ExitNo)
      .op("buttonClick", &MainMenuController::buttonClick);
}

// The first controller to get here becomes the shared instance; a later one removes its own
// object. The time scale is set before that test, so it returns to normal in either case.
void MainMenuController::onCreate() {
  world().setTimeScale(1.0f);
  if (MainMenuController* live = instance.get(); live && live != this) {
    // Tells onStart to do nothing for the object being destroyed, should it still be called.
    duplicate_ = true;
    world().destroy(&gameObject());
    return;
  }
  instance = platform::Ref<MainMenuController>(this);
}

void MainMenuController::onStart() {
  if (duplicate_) return;
  showMenu(true);
  platform::Prefs& store = prefs();
  // Zero means first run. Music, sound and vibration are switched on once, and the flag written
  // last keeps later visits from overwriting what the player has chosen since.
  if (store.getInt(keys::kFirstTime) == 0) {
    store.setInt(keys::kMusic, 1);
    store.setInt(keys::kSound, 1);
    store.setInt(keys::kVibration, 1);
    store.setInt(keys::kFirstTime, 1);
  }
  world().system<platform::Device>().setSleepTimeout(platform::SleepTimeout::NeverSleep);
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::MainMenu);
  WolfSelection::AdForReturnBtn = false;  // the next selection visit shows its entry advert again
  G_Analytics::initialize(world());
}

// Treats the entries as one group, so callers never toggle a single one.
void MainMenuController::showMenu(bool shown) { setActive(MainMenu, shown); }

// Two sound sources may answer the press, one on DontDestroy and one on the sound manager; each is
// skipped if absent. The scene to load is the next in the list after this one.
void MainMenuController::PlayBtn() {
  if (DontDestroy* music = DontDestroy::instance.get())
    if (platform::AudioSource* s = music->PlayBtnSound.get()) s->play();
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::PlayBtnSoun);
  world().loadScene(world().activeSceneIndex() + 1);
  G_Analytics::LogEvent(world(), "MainMenu", "PlayButtonClicked", 1.0f);
}

void MainMenuController::MainToSettings() {
  click();
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->SettingsPanel();
}

// Clearing Isprivacy along with the panel lets OnExit open its question again.
void MainMenuController::Settongs_ok() {
  showMenu(true);
  setActive(SettingsPanel, false);
  Isprivacy = false;
  click();
}

// Sets the flag with the panel, so the exit question cannot open on top of it.
void MainMenuController::mainToPrivacyNext() {
  click();
  setActive(PrivacyPanel, true);
  Isprivacy = true;
  showMenu(false);
}

// Panel and flag must change together: a flag left true would keep OnExit blocked. Showing the
// menu again is left to the callers.
void MainMenuController::closePrivacy() {
  setActive(PrivacyPanel, false);
  Isprivacy = false;
}

// Opening the page counts as acceptance: it stores the same value as PolicyAccept and closes the
// panel.
void MainMenuController::OpenPrivacyUrl() {
  click();
  world().system<platform::Device>().openUrl(privacyPageUrl());
  prefs().setInt(kPrivacy, 1);
  closePrivacy();
  showMenu(true);
}

void MainMenuController::PolicyAccept() {
  prefs().setInt(kPrivacy, 1);
  closePrivacy();
  click();
  showMenu(true);
}

// Leaves the stored privacy value as it was, unlike the accept path.
void MainMenuController::PrivacyToMainBack() {
  click();
  closePrivacy();
  showMenu(true);
}

// Declining is the same as going back; no refusal is recorded.
void MainMenuController::PolicyDecline() { PrivacyToMainBack(); }

void MainMenuController::RateUs() {
  click();
  platform::Device& device = world().system<platform::Device>();
  // The store address is built from the running app's own identifier, so none is fixed here.
  device.openUrl(storePageUrl(device.applicationIdentifier()));
}

void MainMenuController::OnExit() {
  // Asks only when neither the exit question nor the privacy panel is open. A second press while
  // the question is up just clicks, so the banners are not swapped twice.
  if (!isback && !Isprivacy) {
    setActive(ExitPanel, true);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
      ads->ShowCustomBanner();
      ads->HideBanner();
    }
    showMenu(false);
    isback = true;
  }
  click();
}

void MainMenuController::ExitYes() {
  click();
  world().system<platform::Device>().quit();
}

// Undoes OnExit step by step: panel, flag, banners and menu. Clearing isback is what allows the
// question to be asked again.
void MainMenuController::ExitNo() {
  setActive(ExitPanel, false);
  isback = false;
  click();
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->HideCustomBanner();
    ads->ShowBanner();
  }
  showMenu(true);
}

void MainMenuController::buttonClick() { click(); }

}  // namespace game
