/*
 * Binds the creature component types to the names they are registered under, in one call that
 * takes the registry to fill. The shared wander steps have no entry, being free functions and not
 * a component.
 */
#include "creatures/RegisterCreatures.h"

#include "creatures/AILook.h"
#include "creatures/AILookUpdated.h"
#include "creatures/Animal_AI.h"
#include "creatures/Broom.h"
#include "creatures/CheckHealth.h"
#include "creatures/Death.h"
#include "creatures/DeathCounter.h"
#include "creatures/DroneAI.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyHealth.h"
#include "creatures/FollowMe.h"
#include "creatures/FollowPlayer.h"
#include "creatures/MultipleKill.h"
#include "creatures/RiderStrike.h"
#include "creatures/StagAI.h"
#include "creatures/WayPoints.h"
#include "creatures/stateMachine.h"
#include "creatures/stateMachineBehavior.h"

namespace game {

// Each name is a string separate from the type, here spelled the same as the class. Renaming a
// class therefore leaves its registered name unchanged until the string is edited too. Another
// component needs both its include and a line here.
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
  registry.add<Animal_AI>("Animal_AI");
  registry.add<CheckHealth>("CheckHealth");
  registry.add<MultipleKill>("MultipleKill");
  registry.add<StagAI>("StagAI");
  registry.add<FollowMe>("FollowMe");
  registry.add<AILook>("AILook");
  registry.add<AILookUpdated>("AILookUpdated");
}

}  // namespace game
