#include "monetisation/RegisterMonetisation.h"

#include "monetisation/MobAdsNetwork.h"

namespace game {

void register_monetisation(platform::Registry& registry) {
  registry.add<MobAdsNetwork>("MobAdsNetwork");
}

}  // namespace game
