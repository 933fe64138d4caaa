/*
 * Moves colliders in and out of trigger zones and checks which enter and exit calls arrive, in
 * what order and at which step. A test changes transforms or enabled states, steps the world, then
 * compares the journal, in which a delivered call appears as a line such as "Zone enter A". A
 * contact gives two lines, the zone's side first. Tests that need a clean start step once with the
 * movers outside, so that later lines come from the change under test. The whenEntered hook lets a
 * test act in the middle of delivery.
 */
#include "ComponentFixtures.h"

#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_components;

TEST(TriggerDelivery, RiderPassingThroughAZoneEntersOnceAndExitsOnceOnBothSides) {
  Stage s;
  s.ground("Ground", {0, 0, 0}, {40, 1, 10});
  s.zone("Zone", {5, 1, 0}, {2, 2, 2});
  s.character("Rider", {0, 0, 0}, {4, 0, 0});
  bool everyCallInFixedStep = true;
  s.world.find("Zone")->getComponent<Listener>()->whenEntered = [&](Listener& l, Collider&) {
    everyCallInFixedStep = everyCallInFixedStep && l.world().time().inFixedStep;
  };
  s.world.run(3.0);  // 12 m: well past the zone

  // The zone spans x = 4 to 6, so a position beyond 8 shows that the trigger did not stop the
  // rider.
  EXPECT_GT(s.world.find("Rider")->transform().position().x, 8.0f);
  // Only lines that mention the zone are compared; contacts between other objects do not matter
  // here.
  std::erase_if(s.journal, [](const std::string& l) { return l.find("Zone") == std::string::npos; });
  EXPECT_EQ(s.journal, (Journal{"Zone enter Rider", "Rider enter Zone", "Zone exit Rider",
                                "Rider exit Zone"}));
  EXPECT_TRUE(everyCallInFixedStep);
}

TEST(TriggerDelivery, TwoCollidersEnteringInOneStepArriveInTheOrderTheyWereEnabled) {
  // Running both name orders separates enable order from name order, since a sort by name would
  // pass just one of them.
  for (const bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A enabled first" : "B enabled first");
    Stage s;
    s.zone("Zone", {0, 0, 0}, {4, 2, 2});
    GameObject* first = s.mover(aFirst ? "A" : "B", {-10, 0, 0});
    GameObject* second = s.mover(aFirst ? "B" : "A", {10, 0, 0});
    s.world.step();
    ASSERT_TRUE(s.journal.empty());

    // The later-enabled object is moved first, so delivery in the order of the moves would fail
    // the check.
    second->transform().setPosition({1, 0, 0});
    first->transform().setPosition({-1, 0, 0});
    s.world.step();
    const std::string f = first->name();
    const std::string g = second->name();
    EXPECT_EQ(s.journal, (Journal{"Zone enter " + f, f + " enter Zone", "Zone enter " + g,
                                  g + " enter Zone"}));
  }
}

TEST(TriggerDelivery, AnEntryHandlerDeactivatingAnObjectStopsWhatWouldFollowFromIt) {
  // The first entry's handler deactivates one of the objects; nothing more comes from it,
  // no exit either.
  struct Case {
    const char* name;
    const char* deactivated;
    Journal entries;
    Journal exits;  // once both have moved away again
  };
  // With the zone deactivated in its own handler, A's side of the entry and B's whole entry are
  // dropped, and no exit follows. With B deactivated, A still gets its full pair and later its
  // exit, while B never appears.
  const Case cases[] = {
      {"the zone itself", "Zone", {"Zone enter A"}, {}},
      {"the second entering collider", "B", {"Zone enter A", "A enter Zone"},
       {"Zone exit A", "A exit Zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    GameObject* zone = s.zone("Zone", {0, 0, 0}, {4, 2, 2});
    GameObject* a = s.mover("A", {-10, 0, 0});
    GameObject* b = s.mover("B", {10, 0, 0});
    const std::string target = c.deactivated;
    zone->getComponent<Listener>()->whenEntered = [&](Listener& l, Collider&) {
      l.world().find(target)->setActive(false);
    };
    // Both movers start at x = -10 and 10, outside the zone's span of -2 to 2, so these frames add
    // nothing to the journal.
    s.world.runFrames(2);
    a->transform().setPosition({-1, 0, 0});
    b->transform().setPosition({1, 0, 0});
    s.world.runFrames(2);
    EXPECT_EQ(s.journal, c.entries);

    // Moving out later ends only what was delivered.
    s.journal.clear();
    a->transform().setPosition({-10, 0, 0});
    b->transform().setPosition({10, 0, 0});
    s.world.runFrames(3);
    EXPECT_EQ(s.journal, c.exits);
  }
}

TEST(TriggerDelivery, AColliderAppearingInsideAZoneEntersAtTheNextStepNotThisOne) {
  Stage s;
  GameObject* zone = s.zone("Zone", {0, 0, 0}, {4, 2, 2});
  GameObject* a = s.mover("A", {-10, 0, 0});
  GameObject* late = s.mover("Late", {1, 0, 0});
  // Late already stands within the zone's span, so it must be inactive before the first step or it
  // would enter then.
  late->setActive(false);
  std::vector<double> enteredAt;
  zone->getComponent<Listener>()->whenEntered = [&](Listener& l, Collider& other) {
    enteredAt.push_back(l.world().time().fixedTime);
    // The hook runs for Late's own entry too; the test on A limits the activation to the first
    // one.
    if (&other.gameObject() == a) late->setActive(true);  // already inside the zone
  };
  s.world.step();
  a->transform().setPosition({-1, 0, 0});
  s.world.step();
  ASSERT_EQ(s.journal, (Journal{"Zone enter A", "A enter Zone"}));
  s.world.runFrames(2);
  EXPECT_EQ(s.journal, (Journal{"Zone enter A", "A enter Zone", "Zone enter Late", "Late enter Zone"}));
  ASSERT_EQ(enteredAt.size(), 2u);
  // Two frames alone would not show which step delivered the entry. The recorded fixed times must
  // differ by exactly one fixed step.
  EXPECT_NEAR(enteredAt[1] - enteredAt[0], s.world.time().fixedDeltaTime, 1e-6);
}

TEST(TriggerDelivery, DisabledBehavioursHearTriggerCallsToo) {
  Stage s;
  GameObject* zone = s.zone("Zone", {0, 0, 0}, {4, 2, 2});
  // Only the listeners are disabled. The colliders stay enabled and go on producing contacts.
  zone->getComponent<Listener>()->setEnabled(false);
  GameObject* a = s.mover("A", {-10, 0, 0});
  a->getComponent<Listener>()->setEnabled(false);
  s.world.step();
  a->transform().setPosition({0, 0, 0});
  s.world.step();
  a->transform().setPosition({-10, 0, 0});
  s.world.step();
  EXPECT_EQ(s.journal, (Journal{"Zone enter A", "A enter Zone", "Zone exit A", "A exit Zone"}));
}

TEST(TriggerDelivery, ADisabledOrDestroyedColliderLeavesSilently) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    Stage s;
    s.zone("Zone", {0, 0, 0}, {4, 2, 2});
    GameObject* a = s.mover("A", {0, 0, 0});
    s.world.runFrames(2);
    // The entry pair is already in the journal. The size must remain 2 afterwards, which shows
    // that no exit was delivered to either side.
    ASSERT_EQ(s.journal.size(), 2u);
    if (destroy)
      s.world.destroy(a);
    else
      a->getComponent<SphereCollider>()->setEnabled(false);
    s.world.runFrames(3);
    EXPECT_EQ(s.journal.size(), 2u);
    // Only the disabled collider can come back; after destroy, the pointer must not be used again.
    // The second "Zone enter A" shows that the silent leave also ended the old contact.
    if (!destroy) {  // enabled again inside: a new entry
      a->getComponent<SphereCollider>()->setEnabled(true);
      s.world.runFrames(2);
      EXPECT_EQ(s.count("Zone enter A"), 2u);
    }
  }
}

TEST(TriggerDelivery, StaticCollidersKeepTheirPoseUntilRefreshedMovingOnesFollow) {
  // Two static colliders never meet, and a static one moved by code stays where it was;
  // a moving one (flag, or a body holder above it) follows its transform.
  enum class Kind { Static, MovingFlag, BodyOnParent };
  struct Case {
    const char* name;
    Kind kind;
    bool enters;
  };
  const Case cases[] = {{"static", Kind::Static, false},
                        {"moving flag", Kind::MovingFlag, true},
                        {"rigidbody on the parent", Kind::BodyOnParent, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    GameObject* zone = s.zone("Zone", {0, 0, 0}, {2, 2, 2});
    GameObject* marker = nullptr;
    {
      World::Assembly hold(s.world);
      GameObject* holder = s.object("Holder", {20, 0, 0});
      if (c.kind == Kind::BodyOnParent) holder->addComponent<Rigidbody>();
      marker = s.object("Marker", {20, 0, 0}, holder);
      // The flag stays false in the parent-body case, so that entry can come only from the
      // Rigidbody on Holder, which the marker is created under.
      s.box(marker, {1, 1, 1})->moving = c.kind == Kind::MovingFlag;
      s.listen(marker);
    }
    // The static collider has to take its pose at x = 20 before the move, otherwise the test could
    // not tell a kept pose from a followed one.
    s.world.runFrames(2);  // past the first fixed step
    marker->transform().setPosition({0, 0, 0});
    s.world.runFrames(2);
    EXPECT_EQ(s.count("Zone enter Marker"), c.enters ? 1u : 0u);
    if (c.kind == Kind::Static) {
      // Refreshed, it is where it stands now (still no pair with the static zone).
      zone->setActive(false);
      // With the zone inactive, a downward ray through the origin can meet only the marker. It
      // misses while the collider is still at x = 20. After refresh() the box top is at y = 0.5, a
      // distance of 4.5 and within the limit of 10.
      const Vec3 above(0, 5, 0);
      EXPECT_FALSE(Physics::raycast(s.world, above, {0, -1, 0}, 10.0f));
      marker->getComponent<BoxCollider>()->refresh();
      const auto hit = Physics::raycast(s.world, above, {0, -1, 0}, 10.0f);
      ASSERT_TRUE(hit);
      EXPECT_EQ(&hit->collider->gameObject(), marker);
    }
  }
}

}  // namespace
