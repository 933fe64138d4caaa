/*
 * Runs a ridden horse and a spinning model through simulated seconds and checks where they end up.
 * The horse cases build a Paddock, feed its input driver's axes or a scripted steerer, run the
 * world and compare the outcome within a tolerance, in places against the controller's own speeds.
 * Where distance travelled is measured, the world first runs briefly so that settling on the
 * ground is not counted.
 */
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/AutoSpin.h"
#include "platform/services/HorseRiderController.h"
#include "platform/services/HorseRiderInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Degrees from +z toward +x, so a forward of (1, 0, 0) gives 90. The result lies between -180 and
// 180 and wraps after half a turn.
float yawOf(const GameObject& o) {
  const Vec3 f = o.transform().forward();
  return std::atan2(f.x, f.z) * math::kRad2Deg;
}

class ZoneLog : public Behaviour {
 public:
  // Names in order of entry with repeats kept, so comparing the whole list also shows that nothing
  // entered twice.
  std::vector<std::string> entered;
  void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

// Flat ground, a horse standing on it facing +z (mounted unless asked otherwise) with a
// mount point 1.5 m up, and a rider with a collider of its own.
struct Paddock {
  World world;
  InputSystem& input = world.system<InputSystem>();
  GameObject* horse = nullptr;
  GameObject* seat = nullptr;
  GameObject* rider = nullptr;
  AnimalController* controller = nullptr;
  int mounts = 0;
  int dismounts = 0;

  explicit Paddock(bool mounted = true, bool riderBelowHorse = false) {
    // Held until the constructor returns, so the fields set below are in place before the
    // components' hooks run.
    World::Assembly hold(world);
    GameObject* ground = world.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {200, 1, 200};

    horse = world.createObject("Horse");
    auto* cc = horse->addComponent<CharacterController>();
    cc->radius = 0.5f;
    cc->height = 1.8f;
    // Half the height plus the skin width puts the capsule's foot one skin width above the
    // object's origin, so the horse can rest with its origin at about y = 0.
    cc->center = {0, 0.9f + cc->skinWidth, 0};
    controller = horse->addComponent<AnimalController>();
    horse->addComponent<AnimalInput>();
    seat = world.createObject("Seat", horse);
    seat->transform().setLocalPosition({0, 1.5f, 0});

    rider = world.createObject("Rider", riderBelowHorse ? seat : nullptr);
    // A world position, so the rider starts 3 m to the side even when it is a child of the seat.
    rider->transform().setPosition({3, 0, 0});
    auto* body = rider->addComponent<CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 1.7f;
    body->center = {0, 0.85f, 0};

    controller->rider = rider;
    controller->mountPoint = seat;
    controller->mounted = mounted;
    // Both listeners keep this, so a Paddock must stay at the address where it was built.
    controller->OnMount.addListener([this] { ++mounts; });
    controller->OnDismount.addListener([this] { ++dismounts; });
  }
  Vec3 at() const { return horse->transform().position(); }
};

TEST(HorseRider, WalksRunsAndTurnsFromTheAxes) {
  Paddock p;
  p.world.run(0.5);  // settles on the ground
  const Vec3 start = p.at();
  EXPECT_NEAR(start.y, 0.0f, 0.02f);

  p.input.driver().setAxis("Vertical", 1.0f);
  p.world.run(1.0);
  EXPECT_NEAR(p.at().z - start.z, p.controller->walkSpeed, 0.1f);
  EXPECT_NEAR(p.at().x, start.x, 1e-3f);
  EXPECT_NEAR(p.at().y, 0.0f, 0.02f);

  p.input.driver().hold("LeftShift");
  const float beforeRun = p.at().z;
  p.world.run(1.0);
  EXPECT_NEAR(p.at().z - beforeRun, p.controller->runSpeed, 0.15f);
  p.input.driver().release("LeftShift");

  p.input.driver().setAxis("Vertical", 0.0f);
  p.input.driver().setAxis("Horizontal", 1.0f);
  const Vec3 beforeTurn = p.at();
  p.world.run(1.0);
  // The horse started at yaw 0, so one second of turning leaves the yaw equal to turnSpeed. The
  // comparison works only for speeds below 180, where yawOf wraps.
  EXPECT_NEAR(yawOf(*p.horse), p.controller->turnSpeed, 2.0f);  // toward the right (+x)
  EXPECT_NEAR(glm::distance(p.at(), beforeTurn), 0.0f, 0.02f);  // turning on the spot
}

TEST(HorseRider, WithItsInputComponentOffOrUnmountedTheHorseTakesNoInput) {
  for (const bool mounted : {true, false}) {
    SCOPED_TRACE(mounted ? "input component disabled" : "not mounted");
    Paddock p(mounted);
    if (mounted) p.horse->getComponent<AnimalInput>()->setEnabled(false);
    p.world.run(0.5);
    const Vec3 start = p.at();
    p.input.driver().setAxis("Vertical", 1.0f);
    p.input.driver().setAxis("Horizontal", 1.0f);
    // Steering is also set directly on the controller, past the input component, so the refusal
    // has to come from the controller itself.
    p.controller->setSteering(1.0f, 1.0f);
    p.world.run(1.0);
    EXPECT_NEAR(glm::distance(p.at(), start), 0.0f, 1e-3f);
    EXPECT_NEAR(yawOf(*p.horse), 0.0f, 1e-3f);
    EXPECT_FALSE(p.controller->takesInput());
  }
}

TEST(HorseRider, MountAndDismountFireOnceAndCarryThenReleaseTheRider) {
  for (const bool riderBelowHorse : {false, true}) {
    SCOPED_TRACE(riderBelowHorse ? "rider hangs below the horse" : "rider stands apart");
    Paddock p(false, riderBelowHorse);
    p.world.run(0.2);
    p.controller->mount();
    p.controller->mount();
    EXPECT_EQ(p.mounts, 1);
    // Checked with no step in between: mount itself puts the rider on the seat.
    EXPECT_LT(glm::distance(p.rider->transform().position(), p.seat->transform().position()), 1e-4f);

    p.input.driver().setAxis("Vertical", 1.0f);
    p.world.run(1.0);
    // Carried, and the rider's own collider (inside the horse's capsule) does not hold it up.
    EXPECT_GT(p.at().z, 1.8f);
    EXPECT_LT(glm::distance(p.rider->transform().position(), p.seat->transform().position()), 1e-4f);

    p.controller->dismount();
    p.controller->dismount();
    EXPECT_EQ(p.dismounts, 1);
    EXPECT_EQ(p.mounts, 1);
    const Vec3 setDown = p.rider->transform().position();
    EXPECT_NEAR(setDown.x, p.at().x - 1.0f, 1e-3f);  // dismountOffset: a metre to the left
    EXPECT_NEAR(setDown.z, p.at().z, 1e-3f);
    EXPECT_FALSE(p.rider->parent() == p.seat);
    // The Vertical axis is still at 1 and the rider is compared exactly, so even a slight pull
    // from the horse would show.
    p.world.run(1.0);  // no longer carried
    EXPECT_EQ(p.rider->transform().position(), setDown);
    EXPECT_EQ(p.mounts, 1);
    EXPECT_EQ(p.dismounts, 1);
  }
}

TEST(HorseRider, ACarriedRidersColliderEntersZones) {
  Paddock p;
  GameObject* zone = p.world.createObject("Zone");
  {
    // Held so the box is already a trigger when its hooks run.
    World::Assembly hold(p.world);
    zone->transform().setPosition({0, 1.5f, 6});
    auto* box = zone->addComponent<BoxCollider>();
    box->size = {4, 3, 2};
    box->isTrigger = true;
    zone->addComponent<ZoneLog>();
  }
  p.input.driver().setAxis("Vertical", 1.0f);
  p.world.run(4.0);
  // The zone spans z 5 to 7. The horse's capsule, 0.5 m in radius, reaches it at about z = 4.5 and
  // the rider's, 0.3 m, at about 4.7, so the horse comes first.
  EXPECT_EQ(zone->getComponent<ZoneLog>()->entered, (std::vector<std::string>{"Horse", "Rider"}));
}

// The scripted player: steers each frame toward a waypoint.
class Steerer : public Behaviour {
 public:
  AnimalController* horse = nullptr;
  Vec3 target{0.0f};
  // Starts huge so that the distance check fails if steering never ran.
  float left = 1e9f;
  void onUpdate() override { left = horse->steerTowards(target); }
};

TEST(HorseRider, ScriptedSteeringReachesAWaypointBehindIt) {
  Paddock p;
  auto* player = p.world.createObject("Player")->addComponent<Steerer>();
  player->horse = p.controller;
  player->target = {8, 0, -6};
  p.world.run(15.0);
  EXPECT_LE(player->left, 0.5f);
  EXPECT_LT(std::hypot(p.at().x - 8.0f, p.at().z + 6.0f), 0.6f);
}

TEST(AutoSpinComponent, TurnsByItsRateInScaledTimeWhileEnabled) {
  struct Case {
    const char* name;
    float timeScale;
    bool enabled;
    float expectedYaw;
  };
  // The expected yaw is AutoSpin's default rate of 30 degrees a second times the scaled time:
  // run(1.0) counts real seconds, so a scale of 0.5 gives 30 * 0.5 = 15.
  const Case cases[] = {{"a second", 1.0f, true, 30.0f},
                        {"half speed", 0.5f, true, 15.0f},
                        {"disabled", 1.0f, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.setTimeScale(c.timeScale);
    GameObject* model = world.createObject("Model");
    auto* spin = model->addComponent<AutoSpin>();
    spin->setEnabled(c.enabled);
    world.run(1.0);
    EXPECT_NEAR(yawOf(*model), c.expectedYaw, 0.01f);
  }
}

}  // namespace
