#include "frontend/LoadingSequence.h"

#include "monetisation/MobAdsNetwork.h"
#include "play/Online.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"

namespace game {

void swapLoadingTitle(platform::World& world, platform::Image* title,
                      const std::shared_ptr<platform::Sprite>& adSprite, TitleSwap rule) {
  if (rule == TitleSwap::None || !title) return;
  if (!deviceOnline(world)) return;
  if (rule == TitleSwap::OnlineWithoutAdFailure) {
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (!ads || ads->AdFailScenerio) return;
  }
  title->setSprite(adSprite);
  title->setNativeSize();
}

platform::Sequence runLoading(platform::Component& owner, LoadingPlan plan) {
  platform::World& world = owner.world();
  if (platform::GameObject* panel = plan.panel.get()) panel->setActive(true);
  swapLoadingTitle(world, plan.title.get(), plan.adSprite, plan.swapTitle);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get(); ads && plan.beforeFirstWait)
    plan.beforeFirstWait(*ads);
  co_await platform::wait(plan.firstDelay);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get(); ads && plan.towardsLoad) plan.towardsLoad(*ads);
  co_await platform::wait(plan.timeToLoad);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get(); ads && plan.backAgain) plan.backAgain(*ads);
  if (plan.sceneIndex >= 0)
    world.loadScene(plan.sceneIndex);
  else
    world.loadScene(plan.sceneName);
}

}  // namespace game
