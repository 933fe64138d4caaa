/*
 * Keeps a count of lives and the row of images that shows it. Starting fills the count; a call of
 * lifeUpdate offers the video button, switches off one image and lowers the count, and the call
 * that brings it to zero reports a failed level to the game manager. AdReward puts the count and
 * the images back and lets time run again.
 */
#include "monetisation/EquestrainLife.h"

#include "common/ProgressKeys.h"
#include "play/gameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

#include <fmt/format.h>

namespace game {

void EquestrainLife::reflect(platform::Reflector<EquestrainLife>& r) {
  r.describe(
      "The equestrian mode's stock of lives in the HUD: a penalty takes one, the last one fails the level, a rewarded "
      "video refills it.");
  r.instance(&EquestrainLife::instance)
      .field("TotalLives", &EquestrainLife::TotalLives)
      .field("RemainingLives", &EquestrainLife::RemainingLives)
      .field("LifeImages", &EquestrainLife::LifeImages)
      .base<WatchVideoScreen>()
      .field("IsRewardedBtn", &EquestrainLife::IsRewardedBtn)
      .op("lifeUpdate", &EquestrainLife::lifeUpdate)
      .rule("TotalLives is not negative and LifeImages holds one image per life", [](const EquestrainLife& l, std::vector<platform::RuleFinding>& out) {
        if (l.TotalLives < 0)
          out.push_back({"TotalLives", fmt::format("is {}; it cannot be negative", l.TotalLives)});
        else if (l.LifeImages.size() != static_cast<std::size_t>(l.TotalLives))
          out.push_back({"LifeImages", fmt::format("holds {} images but TotalLives is {}",
                                                   l.LifeImages.size(), l.TotalLives)});
      });
}

void EquestrainLife::onStart() {
  instance = platform::Ref<EquestrainLife>(this);
  RemainingLives = TotalLives;
}

void EquestrainLife::lifeUpdate() {
  // With no lives left a further penalty does nothing, so one stock reports the level failed once.
  if (RemainingLives <= 0) return;
  platform::setActive(WatchVideoBtn, true);
  // Life n is shown by image n - 1: starting from 3 lives, the penalties hide image 2, then 1,
  // then 0. It must be read before the count goes down.
  const int index = RemainingLives - 1;
  // Too few images only costs a warning; the life is still taken.
  if (static_cast<std::size_t>(index) < LifeImages.size())
    platform::setActive(LifeImages[static_cast<std::size_t>(index)], false);
  else
    platform::log::warningf("No life image for life {}: LifeImages holds {}", RemainingLives,
                            LifeImages.size());
  --RemainingLives;
  if (prefs().getInt(keys::kVibration) == 1) world().system<platform::Device>().vibrate();
  if (RemainingLives == 0)
    if (gameManager* gm = gameManager::instance.get()) gm->OnLevelFail();
}

void EquestrainLife::AdReward() {
  IsRewardedBtn = false;
  world().setTimeScale(1.0f);
  RemainingLives = TotalLives;
  for (const ObjectRef& image : LifeImages) platform::setActive(image, true);
}

}  // namespace game
