#pragma once
// The loading sequence every loading screen runs: show the panel, maybe swap the
// title for the advert picture, wait, swap banners, wait again, load. Owners state
// only their differences in a LoadingPlan. The advert steps come in as plain callbacks
// (the owner binds them to the advert manager), so this floor needs no advert code.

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

enum class TitleSwap : std::uint8_t {
  None,                    // the title picture stays
  Online,                  // online: the advert picture
  OnlineWithoutAdFailure,  // online and `probeAnswered` says yes
};

// Whether an advert manager exists and its last connectivity probe was answered; an
// empty one reads as no.
using ProbeAnswered = std::function<bool()>;

// The advert steps of a loading screen; an empty step is skipped.
struct LoadingAdverts {
  ProbeAnswered probeAnswered;
  std::function<void()> beforeFirstWait;
  std::function<void()> towardsLoad;
  std::function<void()> backAgain;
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
  LoadingAdverts adverts;
};

platform::Sequence runLoading(platform::Component& owner, LoadingPlan plan);
void swapLoadingTitle(platform::World& world, platform::Image* title,
                      const std::shared_ptr<platform::Sprite>& adSprite, TitleSwap rule,
                      const ProbeAnswered& probeAnswered = {});

}  // namespace game
