#pragma once
// The loading sequence every loading screen runs: show the panel, maybe swap the
// title for the advert picture, wait, swap banners, wait again, load. Owners state
// only their differences in a LoadingPlan.

#include "platform/content/Assets.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Image;
class World;
}  // namespace platform

namespace game {

class MobAdsNetwork;

enum class TitleSwap : std::uint8_t {
  None,                    // the title picture stays
  Online,                  // online: the advert picture
  OnlineWithoutAdFailure,  // online and an ad manager whose last probe succeeded
};

struct LoadingPlan {
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Image> title;
  std::shared_ptr<platform::Sprite> adSprite;
  TitleSwap swapTitle = TitleSwap::None;
  float firstDelay = 1.0f;
  float timeToLoad = 3.0f;
  std::string sceneName;  // loads by name unless sceneIndex is set
  int sceneIndex = -1;
  // Advert steps, each run only when an ad manager exists.
  std::function<void(MobAdsNetwork&)> beforeFirstWait;
  std::function<void(MobAdsNetwork&)> towardsLoad;
  std::function<void(MobAdsNetwork&)> backAgain;
};

platform::Sequence runLoading(platform::Component& owner, LoadingPlan plan);
void swapLoadingTitle(platform::World& world, platform::Image* title,
                      const std::shared_ptr<platform::Sprite>& adSprite, TitleSwap rule);

}  // namespace game
