// A world's services: built on first use only where the type says a default is its
// design; anything else looked up before it is installed stops the run.

#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

struct OnDemand final : System {
  static constexpr bool kBuiltOnFirstUse = true;
  explicit OnDemand(World&) {}
};

struct SetUpByTheRun final : System {
  SetUpByTheRun(World&, int v) : value(v) {}
  int value;
};

TEST(WorldServices, ADefaultServiceIsBuiltOnceOnFirstUse) {
  World world;
  EXPECT_EQ(world.findSystem<OnDemand>(), nullptr);
  OnDemand& first = world.system<OnDemand>();
  EXPECT_EQ(world.findSystem<OnDemand>(), &first);
  EXPECT_EQ(&world.system<OnDemand>(), &first);
}

TEST(WorldServices, AnInstalledServiceIsFound) {
  World world;
  EXPECT_EQ(world.findSystem<SetUpByTheRun>(), nullptr);
  SetUpByTheRun& installed = world.addSystem<SetUpByTheRun>(7);
  EXPECT_EQ(&world.system<SetUpByTheRun>(), &installed);
  EXPECT_EQ(world.system<SetUpByTheRun>().value, 7);
}

TEST(WorldServicesDeathTest, LookingUpAMissingServiceIsAFault) {
  World world;
  EXPECT_DEATH(world.system<SetUpByTheRun>(), "The world has no .*SetUpByTheRun");
}

TEST(WorldServicesDeathTest, InstallingASecondOneIsAFault) {
  World world;
  world.addSystem<SetUpByTheRun>(1);
  EXPECT_DEATH(world.addSystem<SetUpByTheRun>(2), "already has a .*SetUpByTheRun");
  world.system<OnDemand>();
  EXPECT_DEATH(world.addSystem<OnDemand>(), "already has a .*OnDemand");
}

}  // namespace
