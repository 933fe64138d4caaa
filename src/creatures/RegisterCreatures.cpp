#include "creatures/RegisterCreatures.h"

#include "creatures/Broom.h"
#include "creatures/Death.h"
#include "creatures/DeathCounter.h"
#include "creatures/DroneAI.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyHealth.h"
#include "creatures/FollowPlayer.h"
#include "creatures/RiderStrike.h"
#include "creatures/WayPoints.h"
#include "creatures/stateMachine.h"
#include "creatures/stateMachineBehavior.h"

namespace game {

void register_creatures(platform::Registry& registry) {
  registry.add<Enemy>("Enemy");
  registry.add<FollowPlayer>("FollowPlayer");
  registry.add<EnemyHealth>("EnemyHealth");
  registry.add<Death>("Death");
  registry.add<DroneAI>("DroneAI");
  registry.add<WayPoints>("WayPoints");
  registry.add<DeathCounter>("DeathCounter");
  registry.add<Broom>("Broom");
  registry.add<stateMachine>("stateMachine");
  registry.add<stateMachineBehavior>("stateMachineBehavior");
  registry.add<RiderStrike>("RiderStrike");
}

}  // namespace game
