/*
 * Adds the advert manager, the lives, the video buttons and the analytics starter to the registry,
 * each under a string equal to its class name.
 */
#include "monetisation/RegisterMonetisation.h"

#include "monetisation/AnalyticsInit.h"
#include "monetisation/EquestrainLife.h"
#include "monetisation/MobAdsNetwork.h"
#include "monetisation/RewardedVideoScript.h"

namespace game {

void register_monetisation(platform::Registry& registry) {
  registry.add<MobAdsNetwork>("MobAdsNetwork");
  registry.add<EquestrainLife>("EquestrainLife");
  registry.add<RewardedVideoScript>("RewardedVideoScript");
  registry.add<AnalyticsInit>("AnalyticsInit");
}

}  // namespace game
