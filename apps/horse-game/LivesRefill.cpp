/*
 * Works through the lives' panels one click per call, with waitingSince_ telling whether a video
 * is awaited. A true result means this object is busy, which covers the whole wait as well as the
 * calls that click. Giving up lasts until a different stock of lives appears.
 */
#include "horse-game/LivesRefill.h"

#include "monetisation/EquestrainLife.h"
#include "play/gameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace app {

using platform::GameObject;

namespace {

// Clicks the button named `name` in the panel, or its only button.
bool clickIn(platform::World& world, GameObject* panel, const char* name) {
  if (!panel || !panel->activeInHierarchy()) return false;
  // The first button is taken as a fallback and replaced when a name matches, so a panel without a
  // match still gets a click.
  platform::Button* choice = nullptr;
  for (platform::Button* b : panel->getComponentsInChildren<platform::Button>())
    if (!choice || b->gameObject().name() == name) choice = b;
  return choice && world.system<platform::UiSystem>().click(*choice).clicked();
}

}  // namespace

bool LivesRefill::update(platform::World& world) {
  game::EquestrainLife* lives = game::EquestrainLife::instance.get();
  if (!lives || !lives->isActiveAndEnabled()) return false;
  if (lives_.get() != lives) {
    lives_ = platform::Ref<platform::Component>(lives);
    gaveUp_ = false;
    waitingSince_ = -1.0;
  }
  const double now = world.time().realtime;
  // Looked at before the wait, so that a notice ends the wait at once instead of after 20 seconds.
  if (clickIn(world, lives->CheckInternet.get(), "OK")) {
    gaveUp_ = true;
    waitingSince_ = -1.0;
    return true;
  }
  if (waitingSince_ >= 0.0) {
    if (lives->RemainingLives >= lives->TotalLives) {
      waitingSince_ = -1.0;
    } else if (now - waitingSince_ > kVideoPatience) {
      gaveUp_ = true;
      waitingSince_ = -1.0;
      if (game::gameManager* gm = game::gameManager::instance.get()) {
        gm->Pause();
        gm->Resume();
      }
    }
    return true;
  }
  if (clickIn(world, lives->PermissionForAd.get(), "Yes")) {
    waitingSince_ = now;
    return true;
  }
  // A full stock needs no refill, and with no lives left there is no offer to take.
  if (gaveUp_ || lives->RemainingLives >= lives->TotalLives || lives->RemainingLives <= 0) return false;
  if (!clickIn(world, lives->WatchVideoBtn.get(), "")) return false;
  ++asked_;
  return true;
}

}  // namespace app
