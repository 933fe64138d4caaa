/*
 * Links the video offers to the connection test, the click sound and the advert manager, looking
 * both managers up afresh on each call.
 */
#include "monetisation/WatchVideoPrompt.h"

#include "audio/SoundsManager.h"
#include "common/Online.h"

namespace game::prompt {

bool reachable(platform::World& world) { return deviceOnline(world); }

void click() {
  if (SoundsManager* sounds = SoundsManager::instance.get()) sounds->Play_Sound(SoundsLocation::ButtonSound);
}

void requestRewarded(MobAdsNetwork::Action success, MobAdsNetwork::Action failure) {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->ShowRewardedAd(std::move(success), std::move(failure));
    return;
  }
  // An empty action is skipped, not called.
  if (failure) failure();
}

}  // namespace game::prompt
