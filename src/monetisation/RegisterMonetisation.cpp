#include "monetisation/RegisterMonetisation.h"

#include "monetisation/AnalyticsInit.h"
#include "monetisation/EquestrainLife.h"
#include "monetisation/MobAdsNetwork.h"
#include "monetisation/RewardedVideoScript.h"
#include "play/LevelCompletePopup.h"
#include "play/MovingPointer.h"
#include "play/Xvalue.h"

namespace game {

void register_monetisation(platform::Registry& registry) {
  registry.add<MobAdsNetwork>("MobAdsNetwork");
  registry.add<EquestrainLife>("EquestrainLife");
  registry.add<RewardedVideoScript>("RewardedVideoScript");
  registry.add<AnalyticsInit>("AnalyticsInit");
  // The reward popup lives with the gameplay scene but is paid through the advert
  // manager, so it is registered with it.
  registry.add<LevelCompletePopup>("LevelCompletePopup");
  registry.add<MovingPointer>("MovingPointer");
  registry.add<Xvalue>("Xvalue");
}

}  // namespace game
