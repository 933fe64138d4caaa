// Every way a component reaches an object gives it its per-frame hooks: by type, by a
// registry's factory (as scene loading does), and as the copy of an instantiated
// group. There is no other way to add one.

#include "platform/content/Instantiate.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using namespace platform;

// Counts its calls, so a hook that was not registered shows up as a zero. The counters are
// compared with the number of frames run.
struct Ticker final : Behaviour {
  int updates = 0;
  int fixedUpdates = 0;
  int lateUpdates = 0;
  void onUpdate() override { ++updates; }
  void onFixedUpdate() override { ++fixedUpdates; }
  void onLateUpdate() override { ++lateUpdates; }
};

// Overrides a single hook, which shows that the hook mask follows the actual type and not a fixed
// set given to everything a factory makes.
struct LateOnly final : Behaviour {
  int lateUpdates = 0;
  void onLateUpdate() override { ++lateUpdates; }
};

// A component built by hand cannot be added: nothing converts it to a NewComponent.
template <class Made>
concept Addable = requires(GameObject& o, Made made) { o.addComponent(std::move(made)); };
static_assert(Addable<NewComponent>);
static_assert(!Addable<std::unique_ptr<Component>>);
static_assert(!Addable<std::unique_ptr<Ticker>>);
static_assert(!Addable<Component*>);
// The concept tests implicit conversion at the call; this also rules out an explicit constructor,
// which the concept would not notice.
static_assert(!std::is_constructible_v<NewComponent, std::unique_ptr<Component>>);

// Expects a world that has run exactly three frames with one Ticker as its only user of the update
// list. Fixed updates follow simulated time and not the frame count, so just a lower bound is
// checked.
void expectTicks(World& world, const Ticker& t) {
  EXPECT_EQ(t.updates, 3);
  EXPECT_EQ(t.lateUpdates, 3);
  EXPECT_GE(t.fixedUpdates, 1);
  EXPECT_EQ(world.runningCount(RunList::Update), 1u);
}

TEST(AddComponent, ByTypeGetsItsHooks) {
  World world;
  auto* t = world.createObject("o")->addComponent<Ticker>();
  EXPECT_EQ(t->hooks(), kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
  world.runFrames(3);
  expectTicks(world, *t);
}

TEST(AddComponent, ThroughARegistryFactoryGetsItsHooks) {
  Registry registry;
  registry.add<Ticker>("Ticker");
  registry.add<LateOnly>("LateOnly");
  World world;
  GameObject* o = world.createObject("o");
  // The cast is valid because the factory was registered under this name for this very type.
  auto* t = static_cast<Ticker*>(o->addComponent(registry.find("Ticker")->create()));
  auto* late = static_cast<LateOnly*>(o->addComponent(registry.find("LateOnly")->create()));
  ASSERT_NE(t, nullptr);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->hooks(), kHookLateUpdate);
  world.runFrames(3);
  expectTicks(world, *t);
  EXPECT_EQ(late->lateUpdates, 3);
  // Both components are in the late list, while expectTicks still finds one in the update list,
  // since LateOnly has no onUpdate.
  EXPECT_EQ(world.runningCount(RunList::LateUpdate), 2u);
}

TEST(AddComponent, AnInstantiatedCopyGetsItsHooks) {
  Registry registry;
  registry.add<Ticker>("Ticker");
  World world;
  GameObject* source = world.createObject("source");
  // The source stays inactive so that its own Ticker never joins the update list; expectTicks
  // would otherwise count two.
  source->setActive(false);
  source->addComponent<Ticker>();
  GameObject* copy = instantiate(world, registry, *source);
  ASSERT_NE(copy, nullptr);
  copy->setActive(true);
  auto* t = copy->getComponent<Ticker>();
  ASSERT_NE(t, nullptr);
  world.runFrames(3);
  expectTicks(world, *t);
}

TEST(AddComponent, AnEmptyOneAddsNothing) {
  World world;
  GameObject* o = world.createObject("o");
  // The result is null and no empty slot is left among the components.
  EXPECT_EQ(o->addComponent(NewComponent{}), nullptr);
  EXPECT_TRUE(o->components().empty());
}

}  // namespace
