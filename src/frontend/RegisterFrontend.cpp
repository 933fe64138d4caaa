#include "frontend/RegisterFrontend.h"

#include "frontend/HorseCustomize.h"
#include "frontend/Loading.h"
#include "frontend/RateUs.h"
#include "frontend/UpgradePlayerStat.h"
#include "frontend/WolfSelection.h"
#include "frontend/playerStoreManager.h"

namespace game {

void register_frontend(platform::Registry& registry) {
  registry.add<Loading>("Loading");
  registry.add<RateUs>("RateUs");
  registry.add<WolfSelection>("WolfSelection");
  registry.add<HorseCustomize>("HorseCustomize");
  registry.add<UpgradePlayerStat>("UpgradePlayerStat");
  registry.add<playerStoreManager>("playerStoreManager");
}

}  // namespace game
