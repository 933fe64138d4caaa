/*
 * Leaves for the main menu through Continue, reached either by a timer or by a direct call, with
 * leaving_ making sure only one of them loads the scene.
 */
#include "frontend/NoAdsScreen.h"

#include "audio/SoundsManager.h"

#include "platform/content/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void NoAdsScreen::reflect(platform::Reflector<NoAdsScreen>& r) {
  r.describe(
      "The start-up screen used when adverts may not be requested: goes on to the main menu after Delay seconds.");
  r.field("Delay", &NoAdsScreen::Delay).op("Continue", &NoAdsScreen::Continue);
}

void NoAdsScreen::onStart() {
  world().setTimeScale(1.0f);
  invoke(Delay, [this] { Continue(); });
}

void NoAdsScreen::Continue() {
  if (leaving_) return;
  const int menu = platform::mainMenuScene(world());
  // Returns before leaving_ is set, so a failed lookup does not block another try.
  if (menu < 0) {
    platform::log::warning("The scene list has no main menu to go on to");
    return;
  }
  leaving_ = true;
  // Drops the waiting timer: with a Delay of 3 and a press after one second, nothing fires at
  // three.
  cancelInvokes();
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::ButtonSound);
  world().loadScene(menu);
}

}  // namespace game
