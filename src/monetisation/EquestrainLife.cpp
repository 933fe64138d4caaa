#include "monetisation/EquestrainLife.h"

#include "common/ProgressKeys.h"
#include "play/gameManager.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

#include <fmt/format.h>

namespace game {

void EquestrainLife::reflect(platform::Reflector<EquestrainLife>& r) {
  r.instance(&EquestrainLife::instance)
      .field("TotalLives", &EquestrainLife::TotalLives)
      .field("RemainingLives", &EquestrainLife::RemainingLives)
      .field("LifeImages", &EquestrainLife::LifeImages)
      .field("CheckInternet", &EquestrainLife::CheckInternet)
      .field("PermissionForAd", &EquestrainLife::PermissionForAd)
      .field("youAreRewarded", &EquestrainLife::youAreRewarded)
      .field("WatchVideoBtn", &EquestrainLife::WatchVideoBtn)
      .field("IsRewardedBtn", &EquestrainLife::IsRewardedBtn)
      .op("lifeUpdate", &EquestrainLife::lifeUpdate)
      .op("WatchVideo", &EquestrainLife::WatchVideo)
      .op("WatchVideo_yes", &EquestrainLife::WatchVideo_yes)
      .op("WatchVideo_No", &EquestrainLife::WatchVideo_No)
      .op("RewardSuccessfull", &EquestrainLife::RewardSuccessfull)
      .op("RewardFailed", &EquestrainLife::RewardFailed)
      .op("Ok_CheckInternet", &EquestrainLife::Ok_CheckInternet)
      .rule([](const EquestrainLife& l, std::vector<platform::RuleFinding>& out) {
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
  if (RemainingLives <= 0) return;
  prompt::setActive(WatchVideoBtn, true);
  const int index = RemainingLives - 1;
  if (static_cast<std::size_t>(index) < LifeImages.size())
    prompt::setActive(LifeImages[static_cast<std::size_t>(index)], false);
  else
    platform::log::warningf("No life image for life {}: LifeImages holds {}", RemainingLives,
                            LifeImages.size());
  --RemainingLives;
  if (prefs().getInt(keys::kVibration) == 1) world().system<platform::Device>().vibrate();
  if (RemainingLives == 0)
    if (gameManager* gm = gameManager::instance.get()) gm->OnLevelFail();
}

void EquestrainLife::WatchVideo() { prompt::WatchVideo(*this, kPrompt); }
void EquestrainLife::WatchVideo_yes() { prompt::WatchVideo_yes(*this, kPrompt); }
void EquestrainLife::WatchVideo_No() { prompt::WatchVideo_No(*this, kPrompt); }
void EquestrainLife::RewardSuccessfull() { prompt::RewardSuccessfull(*this, kPrompt); }
void EquestrainLife::RewardFailed() { prompt::RewardFailed(*this, kPrompt); }
void EquestrainLife::Ok_CheckInternet() { prompt::Ok_CheckInternet(*this, kPrompt); }

void EquestrainLife::AdReward() {
  prompt::showReward(*this);
  IsRewardedBtn = false;
  world().setTimeScale(1.0f);
  RemainingLives = TotalLives;
  for (const ObjectRef& image : LifeImages) prompt::setActive(image, true);
}

}  // namespace game
