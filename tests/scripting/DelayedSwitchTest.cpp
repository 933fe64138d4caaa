/*
 * Checks the delayed activators as components added in code, with their fields set directly. A
 * Stage supplies a world, an inactive holder and two targets; a test adds an activator to the
 * holder, fills its fields, and then switches the holder on, which starts the delay. Time is then
 * run to either side of the delay and the targets are compared. Reactivation, destroyed targets,
 * an unknown status and an activator destroyed while waiting are covered as well.
 */
#include "scripting/activators/AutoActive.h"
#include "scripting/activators/AutoDeActiveObjects.h"
#include "scripting/activators/AutoSkinnedMesh.h"
#include "scripting/activators/SetActiveStatus.h"
#include "scripting/activators/SetActiveStatusMultiObj.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Ref;
using platform::World;

// An inactive holder for the activator and two targets that start in the opposite
// state of the one asked for.
struct Stage {
  World world;
  // The initialiser uses world, so world must remain declared above it.
  GameObject* holder = world.createObject("Holder");
  std::vector<Ref<GameObject>> targets;

  explicit Stage(bool targetsStartActive) {
    // Switched off before an activator is added, so its fields can be set before the delay begins
    // to count.
    holder->setActive(false);
    for (const char* name : {"A", "B"}) {
      GameObject* t = world.createObject(name);
      t->setActive(targetsStartActive);
      targets.emplace_back(t);
    }
  }
  // True only when both targets are in the given state. If just one of them has switched,
  // all(true) and all(false) are both false, so a half-done switch fails either check.
  bool all(bool active) const {
    for (const auto& t : targets)
      if (t->activeSelf() != active) return false;
    return true;
  }
};

TEST(DelayedSwitch, EachActivationSwitchesTheTargetsOnceTheDelayHasPassed) {
  struct Case {
    const char* name;
    bool switchesOn;
    // Each case adds a different component type with its own field names, so the set-up is kept as
    // a function rather than as data.
    std::function<void(Stage&)> add;
  };
  const std::vector<Case> cases{
      {"AutoActive off", false,
       [](Stage& s) {
         auto* a = s.holder->addComponent<game::AutoActive>();
         a->activeStatus = game::Status::DeActive;
         a->TargetObj = s.targets;
         a->Delay = 1.0f;
       }},
      {"AutoActive on", true,
       [](Stage& s) {
         // activeStatus is left alone here, so this case also checks that its default switches
         // targets on.
         auto* a = s.holder->addComponent<game::AutoActive>();
         a->TargetObj = s.targets;
         a->Delay = 1.0f;
       }},
      {"SetActiveStatusMultiObj off", false,
       [](Stage& s) {
         auto* a = s.holder->addComponent<game::SetActiveStatusMultiObj>();
         a->activeStatus = game::ObjActiveStatus::DeActive;
         a->Obj = s.targets;
         a->Delay = 1.0f;
       }},
      {"AutoDeActiveObjects", false,
       [](Stage& s) {
         auto* a = s.holder->addComponent<game::AutoDeActiveObjects>();
         // Despite the field's name, the objects in this list are switched off.
         a->ObjectsToActive = s.targets;
         a->Delay = 1.0f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the targets opposite to the expected result, so the switch is visible.
    Stage s(!c.switchesOn);
    c.add(s);
    s.holder->setActive(true);
    s.world.run(0.9);
    EXPECT_TRUE(s.all(!c.switchesOn)) << "not before the delay";
    s.world.run(0.2);
    EXPECT_TRUE(s.all(c.switchesOn));

    // Targets are reset first, then the holder goes off and on, which has to start a fresh wait of
    // the full 1 s.
    for (const auto& t : s.targets) t->setActive(!c.switchesOn);
    s.holder->setActive(false);
    s.holder->setActive(true);
    s.world.run(1.1);
    EXPECT_TRUE(s.all(c.switchesOn)) << "a later activation acts again";
  }
}

TEST(DelayedSwitch, OwnObjectAndComponentTargetsAndValuesOutsideTheEnumeration) {
  {
    Stage s(true);
    auto* own = s.holder->addComponent<game::SetActiveStatus>();
    own->activeStatus = game::ActiveStatus::DeActive;
    own->Delay = 0.5f;
    s.holder->setActive(true);
    s.world.run(0.6);
    EXPECT_FALSE(s.holder->activeSelf());
  }
  {
    Stage s(true);
    // Delay keeps its default here, and 0.1 s is enough for the switch to happen.
    auto* meshes = s.holder->addComponent<game::AutoSkinnedMesh>();
    meshes->activeStatus = game::Status::DeActive;
    auto* kept = s.targets[0]->addComponent<platform::SkinnedMeshRenderer>();
    GameObject* gone = s.world.createObject("Gone");
    meshes->TargetObj = {Ref<platform::SkinnedMeshRenderer>(kept),
                         Ref<platform::SkinnedMeshRenderer>(gone->addComponent<platform::SkinnedMeshRenderer>())};
    // Destroyed after the list was filled, so the activator meets a reference whose object no
    // longer exists.
    s.world.destroy(gone);
    s.holder->setActive(true);
    s.world.run(0.1);
    EXPECT_FALSE(kept->enabled()) << "a destroyed target is skipped";
  }
  {
    Stage s(true);
    auto* a = s.holder->addComponent<game::AutoActive>();
    // A value that matches no enumerator: neither branch may be taken, so the targets stay on.
    a->activeStatus = static_cast<game::Status>(7);
    a->TargetObj = s.targets;
    s.holder->setActive(true);
    s.world.run(0.1);
    EXPECT_TRUE(s.all(true)) << "an unknown status switches nothing";
  }
}

TEST(DelayedSwitch, AnActivatorDestroyedDuringItsWaitSwitchesNothing) {
  Stage s(true);
  auto* a = s.holder->addComponent<game::AutoActive>();
  a->activeStatus = game::Status::DeActive;
  a->TargetObj = s.targets;
  a->Delay = 1.0f;
  s.holder->setActive(true);
  s.world.run(0.5);
  // Halfway through the 1 s wait. The next second takes the clock to 1.5 s, past the moment the
  // switch was due, and the targets must still be on.
  s.world.destroy(s.holder);
  s.world.run(1.0);
  EXPECT_TRUE(s.all(true));
}

}  // namespace
