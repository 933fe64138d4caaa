/*
 * Runs the loading steps as a coroutine that the owner starts as a sequence, with a title swap
 * that can also be called separately.
 */
#include "frontend/LoadingSequence.h"

#include "common/Online.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"

namespace game {

void swapLoadingTitle(platform::World& world, platform::Image* title,
                      const std::shared_ptr<platform::Sprite>& adSprite, TitleSwap rule,
                      const ProbeAnswered& probeAnswered) {
  // The cheap tests come first; each unmet condition leaves the title as it is.
  if (rule == TitleSwap::None || !title) return;
  if (!deviceOnline(world)) return;
  // Testing the callback before calling it matters, because calling an empty std::function throws.
  if (rule == TitleSwap::OnlineWithoutAdFailure && !(probeAnswered && probeAnswered())) return;
  title->setSprite(adSprite);
  // Follows the sprite change because the native size is taken from the new sprite.
  title->setNativeSize();
}

// The plan is taken by value so that it lives in the coroutine across the waits, after the caller
// has returned.
platform::Sequence runLoading(platform::Component& owner, LoadingPlan plan) {
  platform::World& world = owner.world();
  if (platform::GameObject* panel = plan.panel.get()) panel->setActive(true);
  swapLoadingTitle(world, plan.title.get(), plan.adSprite, plan.swapTitle, plan.adverts.probeAnswered);
  if (plan.adverts.beforeFirstWait) plan.adverts.beforeFirstWait();
  co_await platform::wait(plan.firstDelay);
  if (plan.adverts.towardsLoad) plan.adverts.towardsLoad();
  co_await platform::wait(plan.timeToLoad);
  // Runs before the load, while this screen's sequence is still going.
  if (plan.adverts.backAgain) plan.adverts.backAgain();
  // Index 0 is a valid scene, so only a negative value selects the name.
  if (plan.sceneIndex >= 0)
    world.loadScene(plan.sceneIndex);
  else
    world.loadScene(plan.sceneName);
}

}  // namespace game
