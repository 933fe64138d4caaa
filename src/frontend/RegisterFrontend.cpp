/*
 * Puts the front-end behaviours into the content registry, each under a string equal to its class
 * name, and sets three class-wide values back to their starting state for a new run.
 */
#include "frontend/RegisterFrontend.h"

#include "frontend/Experience.h"
#include "frontend/HorseCustomize.h"
#include "frontend/Loading.h"
#include "frontend/MainMenuController.h"
#include "frontend/ModeSelection.h"
#include "frontend/NoAdsScreen.h"
#include "frontend/RateUs.h"
#include "frontend/Splash.h"
#include "frontend/levelManager.h"
#include "frontend/UpgradePlayerStat.h"
#include "frontend/WolfSelection.h"
#include "frontend/playerStoreManager.h"

namespace game {

void register_frontend(platform::Registry& registry) {
  registry.add<Loading>("Loading");
  registry.add<RateUs>("RateUs");
  registry.add<Splash>("Splash");
  registry.add<MainMenuController>("MainMenuController");
  registry.add<Experience>("Experience");
  registry.add<ModeSelection>("ModeSelection");
  registry.add<levelManager>("levelManager");
  registry.add<NoAdsScreen>("NoAdsScreen");
  registry.add<WolfSelection>("WolfSelection");
  registry.add<HorseCustomize>("HorseCustomize");
  registry.add<UpgradePlayerStat>("UpgradePlayerStat");
  registry.add<playerStoreManager>("playerStoreManager");
}

void start_frontend_run() {
  // These are static members, so replacing the screen objects on a scene load leaves their values
  // standing; another static meant to last one run needs its reset here too.
  RateUs::RateUsCount = 0;
  Experience::IsOnce = false;
  WolfSelection::AdForReturnBtn = false;
}

}  // namespace game
