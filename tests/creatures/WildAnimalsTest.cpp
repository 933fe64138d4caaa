// Wild animals on the navigation mesh: roaming, fleeing to the safe point, attacking,
// damage, death and the kill goal.

#include "Wilds.h"

#include "creatures/Animal_AI.h"
#include "creatures/CheckHealth.h"
#include "creatures/MultipleKill.h"
#include "guidance/LocationMarker.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

using namespace creatures_test;
using game::AIState;
using game::Animal_AI;
using game::CheckHealth;
using game::GameStatus;

// An animal with a 3 m trigger around it: the rider coming within it is noticed.
std::string animal(const std::string& name, const char* behaviour, Vec3 at, const std::string& more = "",
                   float range = 5.0f) {
  // Only x and z of the position are used; the animal is placed at height 0. Further components go
  // in through "more", which is appended behind Animal_AI with its own comma, so the caller passes
  // them without a leading one.
  return fmt::format(R"({{"name": "{}", "position": [{}, 0, {}], "components": [
      {{"type": "NavMeshAgent", "speed": 3.5, "acceleration": 50, "stoppingDistance": 1}},
      {{"type": "SphereCollider", "isTrigger": true, "radius": 3}},
      {},
      {{"type": "AudioSource", "playOnAwake": false}},
      {{"type": "Animal_AI", "AIBehavior": "{}", "SlopeAdjustment": "DontUse", "RangeRadius": {}}}{}]}})",
                     name, at.x, at.z, kClips, behaviour, range, more.empty() ? "" : ",\n" + more);
}

// The tag must be spelled "SafPoint", the text that Animal_AI searches for.
std::string safePoint(Vec3 at) {
  return fmt::format(R"({{"name": "Safe", "tag": "SafPoint", "position": [{}, 0, {}], "components": [
      {{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 2]}}]}})",
                     at.x, at.z);
}

// An attack collider (a hoof) that the test moves into an animal's trigger and out again.
const char* const kHoof = R"({"name": "Hoof", "tag": "Attack Collider", "position": [30, 0, 30], "components": [
    {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "isKinematic": true}]})";

struct Hits {
  Wilds& w;
  // This initialiser uses w, so w has to stay declared before it, and the scene must already
  // contain the hoof when a Hits is made.
  GameObject* hoof = w.find("Hoof");
  // One call makes one hit. The hoof stays 0.05 s and then goes back to its corner, with a second
  // run to register that it left; without it the next call would be no new entry.
  void at(const Vec3& target) {
    hoof->transform().setPosition(target);
    w.run(0.05);
    hoof->transform().setPosition({30, 0, 30});
    w.run(0.05);
  }
};

// Each case gives the number of hits needed at 10 points a hit: 30 goes 20, 10, 0 and takes three,
// 10 takes one.
TEST(CheckHealth, EachHitCostsTenAndTheHitToZeroOrBelowKillsOnceAndCompletesTheLevel) {
  struct Case {
    float health;
    int killingHit;
  };
  // 25 steps 15, 5, -5: it dies at -5, where an exact test for 0 would leave it alive for good.
  for (Case c : {Case{30, 3}, Case{25, 3}, Case{10, 1}}) {
    SCOPED_TRACE(c.health);
    Wilds w(animal("Boar", "CanDamage", {0, 0, 0},
                   fmt::format(R"({{"type": "CheckHealth", "health": {}, "deathSound": "Defeat"}})", c.health)) +
            ",\n" + kHoof);
    Hits hits{w};
    auto* health = w.get<CheckHealth>("Boar");
    for (int hit = 1; hit <= c.killingHit; ++hit) {
      EXPECT_FALSE(log::contains("dead")) << "before hit " << hit;
      // The position is read again for each hit because the animal roams between them.
      hits.at(w.find("Boar")->transform().position());
    }
    // Health is not held at zero: the case of 25 ends at -5.
    EXPECT_FLOAT_EQ(health->health, c.health - 10.0f * static_cast<float>(c.killingHit));
    EXPECT_EQ(log::count("dead"), 1u);
    // isOnce is the mark that the death has been handled; the later hit further down must change
    // neither the health nor the log.
    EXPECT_TRUE(health->isOnce);
    EXPECT_EQ(w.l.gm->gameStatus, GameStatus::LevelComplete);
    // The corpse stops, plays its death and its sound.
    EXPECT_FALSE(w.get<Animal_AI>("Boar")->enabled());
    EXPECT_TRUE(w.get<NavMeshAgent>("Boar")->isStopped);
    EXPECT_TRUE(w.get<Animation>("Boar")->isPlaying("Death"));
    // The scene gives this source no clip, so the "Defeat" found on it was put there by the death.
    auto* sound = w.get<AudioSource>("Boar");
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_EQ(sound->clip->name, "Defeat");
    EXPECT_TRUE(sound->isPlaying());
    // Later hits change nothing.
    hits.at(w.find("Boar")->transform().position());
    EXPECT_FLOAT_EQ(health->health, c.health - 10.0f * static_cast<float>(c.killingHit));
    EXPECT_EQ(log::count("dead"), 1u);
  }
}

TEST(CheckHealth, AnAnimalWithoutHealthIgnoresAttackColliders) {
  // The hoof enters the same trigger as in the other tests, but with no CheckHealth on the object
  // there is nothing to take damage.
  Wilds w(animal("Deer", "Innocent", {0, 0, 0}) + ",\n" + kHoof);
  Hits{w}.at({0, 0, 0});
  EXPECT_FALSE(log::contains("dead"));
  EXPECT_TRUE(w.get<Animal_AI>("Deer")->enabled());
}

// The boars are children of the "Hunt" object that carries the goal. They stand 20 m apart with 3
// m triggers, so each hit reaches one animal, and with a health of 10 it kills.
TEST(MultipleKill, ThreeHuntedAnimalsNeedThreeKillsAndEachDeathTurnsItsMarkerOff) {
  std::string hunted;
  for (int i = 0; i < 3; ++i)
    hunted += (i ? ",\n" : "") + animal(fmt::format("Boar{}", i), "CanDamage", {-20.0f + 20.0f * static_cast<float>(i), 0, 20},
                                        R"({"type": "CheckHealth", "health": 10, "DoMultipleKill": true},
                                           {"type": "LocationMarker"})");
  Wilds w(R"({"name": "Hunt", "components": [{"type": "MultipleKill"}], "children": [)" + hunted + "]},\n" + kHoof);
  auto* goal = game::MultipleKill::instance.get();
  ASSERT_NE(goal, nullptr);
  // No count is given in the scene, so the 3 comes from the animals themselves.
  EXPECT_EQ(goal->KillCount, 3);
  Hits hits{w};
  for (int i = 0; i < 3; ++i) {
    // With DoMultipleKill set, a single death no longer completes the level: it must still be
    // running before each kill, the third included.
    EXPECT_EQ(w.l.gm->gameStatus, GameStatus::GamePlaying) << "before kill " << i + 1;
    const std::string boar = fmt::format("Hunt/Boar{}", i);
    hits.at(w.find(boar)->transform().position());
    EXPECT_FALSE(w.get<game::LocationMarker>(boar)->enabled());
    EXPECT_EQ(goal->KillCount, 2 - i);
  }
  EXPECT_EQ(w.l.gm->gameStatus, GameStatus::LevelComplete);
  EXPECT_EQ(log::count("dead"), 3u);
}

// The safe point is about 49.5 m away and 5 s at speed 7 covers 35 m, so the calm-down here can
// only come from the timer.
TEST(Animal_AI, AnInnocentAnimalRunsForTheSafePointAtSevenAndCalmsToThreeAndAHalfFiveSecondsLater) {
  // The safe point is far: the animal cannot reach it in 5 s.
  Wilds w(animal("Deer", "Innocent", {0, 0, 0}) + ",\n" + safePoint({35, 0, 35}));
  auto* deer = w.get<Animal_AI>("Deer");
  auto* agent = w.get<NavMeshAgent>("Deer");
  ASSERT_NE(deer->SafePoint.get(), nullptr);
  // The animal watches the horse's "Body" child and not the horse itself.
  EXPECT_EQ(deer->Player.get(), w.find("Horse/Body"));
  w.run(1.0);
  EXPECT_TRUE(w.get<Animation>("Deer")->isPlaying("Walk"));
  w.rideTo(w.find("Deer")->transform().position());
  EXPECT_TRUE(deer->IsInRadar);
  EXPECT_FLOAT_EQ(agent->speed, 7.0f);
  EXPECT_EQ(agent->destination(), Vec3(35, 0, 35));
  // The rider leaves, yet the flight goes on: it ends by time and not by the rider's absence.
  w.horse->transform().setPosition({-30, 0, -30});
  w.run(2.0);
  EXPECT_TRUE(w.get<Animation>("Deer")->isPlaying("Run"));
  // Together with the 2 s before, this is 4.9 s, just inside the five seconds; the 0.2 s that
  // follow carry it past them.
  w.run(2.9);
  EXPECT_FLOAT_EQ(agent->speed, 7.0f);
  w.run(0.2);
  EXPECT_FLOAT_EQ(agent->speed, 3.5f);
  EXPECT_FALSE(deer->IsInRadar);
  EXPECT_GT(glm::length(w.find("Deer")->transform().position() - Vec3(35, 0, 35)), 5.0f);
}

TEST(Animal_AI, ReachingTheSafePointSendsTheAnimalRoamingAgain) {
  Wilds w(animal("Deer", "Innocent", {0, 0, 0}) + ",\n" + safePoint({8, 0, 0}));
  auto* deer = w.get<Animal_AI>("Deer");
  w.rideTo({0, 0, 0});
  ASSERT_TRUE(deer->IsInRadar);
  w.horse->transform().setPosition({-30, 0, -30});
  // At speed 7 the 8 m take little more than a second. The 4 s limit lies below the 5 s timer, so
  // only arriving at the safe point can have cleared IsInRadar.
  ASSERT_TRUE(w.l.runUntil([&] { return !deer->IsInRadar; }, 4.0));  // before the 5 s calm-down
  EXPECT_FLOAT_EQ(w.get<NavMeshAgent>("Deer")->speed, 3.5f);
}

TEST(Animal_AI, ADangerousAnimalTurnsOnTheAnimalForGoodAndAttacksWhenItArrives) {
  Wilds w(animal("Boar", "CanDamage", {0, 0, 0}));
  auto* boar = w.get<Animal_AI>("Boar");
  w.rideTo({1, 0, 0});
  EXPECT_EQ(boar->AIState, AIState::Attacking);
  w.horse->transform().setPosition({10, 0, 0});  // rides off; the boar gives chase
  w.run(0.5);
  EXPECT_TRUE(w.get<Animation>("Boar")->isPlaying("Run"));
  // The attack clip must wait for arrival: while the boar is still on its way it plays "Run", as
  // checked above.
  ASSERT_TRUE(w.l.runUntil([&] { return w.get<Animation>("Boar")->isPlaying("Attack"); }, 8.0));
  EXPECT_TRUE(w.get<NavMeshAgent>("Boar")->isStopped);
  // The agent's stopping distance is 1 m; the bound of 1.6 leaves some room for braking.
  EXPECT_LT(glm::length(w.find("Boar")->transform().position() - Vec3(10, 0, 0)), 1.6f);
  w.horse->transform().setPosition({-30, 0, -30});
  // Five seconds is the time after which an innocent animal calms down. A dangerous one must still
  // be attacking, even with its target far away.
  w.run(5.0);
  EXPECT_EQ(boar->AIState, AIState::Attacking);
}

TEST(Animal_AI, ADeadAnimalNoLongerReactsToTheRider) {
  // The engine hands trigger entries to disabled behaviours too.
  Wilds w(animal("Deer", "Innocent", {0, 0, 0}, R"({"type": "CheckHealth", "health": 10})") + ",\n" +
          safePoint({35, 0, 35}) + ",\n" + kHoof);
  // With a health of 10 this one hit kills.
  Hits{w}.at({0, 0, 0});
  ASSERT_EQ(log::count("dead"), 1u);
  w.rideTo(w.find("Deer")->transform().position());
  auto* deer = w.get<Animal_AI>("Deer");
  EXPECT_FALSE(deer->IsInRadar);
  // 3.5 is the roaming speed; a reaction to the rider would have raised it to 7.
  EXPECT_FLOAT_EQ(w.get<NavMeshAgent>("Deer")->speed, 3.5f);
}

TEST(Animal_AI, RoamingPointsLieOnTheMeshNearTheAnimalOrAtTheOriginWhenTheMeshHasNone) {
  Wilds w(animal("Deer", "Innocent", {20, 0, 20}, "", 6.0f));
  auto* deer = w.get<Animal_AI>("Deer");
  const Vec3 at = w.find("Deer")->transform().position();
  // The points are random, so the bounds are checked over 50 draws.
  for (int i = 0; i < 50; ++i) {
    const Vec3 p = deer->RandomNavmeshLocation(6.0f);
    // The bound is twice the radius plus half a metre of slack, so a point may lie farther from
    // the animal than the radius passed in.
    EXPECT_LE(glm::length(p - at), 12.0f + 0.5f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f);
  }
  w.l.world.system<NavSystem>().mesh().clear();
  // With an empty mesh the result is the world origin and not the animal's own position.
  EXPECT_EQ(deer->RandomNavmeshLocation(6.0f), Vec3(0.0f));
}

// Each animal lacks different parts. The stray has no agent, and being innocent it also misses a
// safe point; the loner has an agent but no clip player, and being dangerous it misses an object
// tagged "Animal".
TEST(Animal_AI, MissingPartsAreReportedOnceAndSkipped) {
  Wilds w(R"({"name": "Stray", "position": [0, 0, 0], "components": [
      {"type": "SphereCollider", "isTrigger": true, "radius": 3},
      {"type": "Animal_AI", "AIBehavior": "Innocent", "RangeRadius": 5}]},
    {"name": "Loner", "position": [20, 0, 0], "components": [
      {"type": "NavMeshAgent"}, {"type": "SphereCollider", "isTrigger": true, "radius": 3},
      {"type": "Animal_AI", "AIBehavior": "CanDamage", "SlopeAdjustment": "DontUse", "RangeRadius": 5}]})");
  // The tag is taken off before the rider reaches either animal, so the loner has no target to
  // find when it is roused.
  w.find("Horse/Body")->setTag("Untagged");
  w.rideTo({0, 0, 0});
  w.rideTo({20, 0, 0});
  w.run(1.0);
  // The count of exactly 1 matters: the animals run on for a second after the rides, and a missing
  // part must not be reported on each update.
  EXPECT_EQ(logLinesWith("Animal_AI on \"Stray\": no navigation agent"), 1u);
  EXPECT_EQ(logLinesWith("Animal_AI on \"Stray\": no object tagged \"SafPoint\""), 1u);
  EXPECT_EQ(logLinesWith("Animal_AI on \"Loner\": no clip player"), 1u);
  EXPECT_EQ(logLinesWith("Animal_AI on \"Loner\": no object tagged \"Animal\""), 1u);
}

TEST(Animal_AI, ARoamingRadiusOfZeroOrLessIsAContentWarning) {
  for (float radius : {0.0f, -2.0f, 5.0f}) {
    SCOPED_TRACE(radius);
    // The component is created on its own, without a world, since the content rules read only its
    // fields.
    Animal_AI ai;
    ai.RangeRadius = radius;
    const std::vector<RuleFinding> found = ruleFindings(gameRegistry(), "Animal_AI", ai);
    // The limit is strict: 0 and -2 give one finding each, 5 gives none. The finding is a warning,
    // so such a radius is not treated as an error.
    ASSERT_EQ(found.size(), radius > 0.0f ? 0u : 1u);
    if (!found.empty()) {
      EXPECT_EQ(found[0].path, "RangeRadius");
      EXPECT_TRUE(found[0].warning);
    }
  }
}

}  // namespace
