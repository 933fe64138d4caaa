// The chase on the navigation floor: the chase distance, the attack rhythm, a player the
// agent cannot plan to, the death flag, and the attack-trigger hooks.

#include "CreatureStage.h"

#include "creatures/Enemy.h"
#include "creatures/FollowPlayer.h"

#include "platform/anim/Animation.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

#include <vector>

namespace {

using namespace creatures_test;
using game::Enemy;
using game::FollowPlayer;

std::string player(Vec3 at) {
  return fmt::format(R"({{"name": "Player", "tag": "Player", "position": [{}, {}, {}]}})", at.x, at.y, at.z);
}

// Game times at which the attack clip started, over `seconds`.
std::vector<double> attacks(Stage& s, Animation& clips, double seconds) {
  // Counts the changes from not playing to playing between frames. A clip that is already running
  // at the call is not a start, and a restart while it still plays would go unseen; the wolf's
  // attack clip lasts 1 s, well under the three seconds between attacks.
  std::vector<double> out;
  bool was = clips.isPlaying("Attack");
  const double end = s.world.time().time + seconds;
  while (s.world.time().time < end) {
    s.world.step();
    const bool now = clips.isPlaying("Attack");
    if (now && !was) out.push_back(s.world.time().time);
    was = now;
  }
  return out;
}

TEST(FollowPlayer, ChasesOnlyWhileThePathIsShorterThanTheChaseDistance) {
  // The two distances sit on either side of the limit: at exactly 50 the wolf does not chase, so
  // the comparison is strict. On the flat floor the path is a straight line, as long as the
  // distance between the two.
  for (float distance : {49.9f, 50.0f}) {
    SCOPED_TRACE(distance);
    Stage s;
    // A wander that stands still, so only the path decides.
    ASSERT_TRUE(s.build(std::string(kFloor) + "," + wolf("wolf", {0, 0, 0}, R"("walkSpeed": 0, "RunSpeed": 0)") +
                        "," + player({distance, 0, 0})));
    s.world.step();
    const bool chases = distance < 50.0f;
    EXPECT_NEAR(s.get<NavMeshAgent>("wolf").remainingDistance(), distance, 0.02f);
    // Chasing swaps three things together: the wander is switched off, the agent is released and
    // the run clip plays. Beyond the limit all three are the other way round.
    EXPECT_EQ(s.get<Enemy>("wolf").enabled(), !chases);
    EXPECT_EQ(s.get<NavMeshAgent>("wolf").isStopped, !chases);
    EXPECT_EQ(s.get<Animation>("wolf").isPlaying("Run"), chases);
  }
}

TEST(FollowPlayer, AttacksOnArrivalAndThenAtMostEveryThreeSeconds) {
  struct Case {
    const char* floor;
    Vec3 wolfAt, playerAt;
    const char* agent;
  };
  // The second agent, on the farm's floor, halts a hair beyond its stopping distance,
  // as agents do: still arrived.
  const char* farmFloor = R"(
      {"name": "Navigation", "components": [{"type": "NavMeshSettings", "agentRadius": 0.6, "cellSize": 0.3}]},
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "NavWalkable", "size": [120, 1, 120]}]})";
  // The first wolf has 12 - 2 = 10 to run at speed 5, about 2 s. The second is about 18.4 from its
  // player and runs some 15.9 at 5.5, about 3 s. Both arrive well before the loop below gives up
  // at 10 s.
  for (const Case& c : {Case{kFloor, {0, 0, 0}, {12, 0, 0}, kWolfAgent},
                        Case{farmFloor, {30, 0, 30}, {47, 0, 23},
                             R"("speed": 5.5, "acceleration": 20, "stoppingDistance": 2.5)"}}) {
    SCOPED_TRACE(c.agent);
    Stage s;
    ASSERT_TRUE(
        s.build(std::string(c.floor) + "," + wolf("wolf", c.wolfAt, "", "", c.agent) + "," + player(c.playerAt)));
    auto& agent = s.get<NavMeshAgent>("wolf");
    auto& clips = s.get<Animation>("wolf");
    // Running in: no attack until the stopping distance.
    double arrived = -1.0;
    while (s.world.time().time < 10.0 && !clips.isPlaying("Attack")) {
      // Notes the first frame that counts as arrived. Without a path the remaining distance reads
      // 0, so `hasPath` keeps the frames before the plan is ready from passing as an arrival.
      if (arrived < 0.0 && agent.hasPath() &&
          agent.remainingDistance() <= agent.stoppingDistance + FollowPlayer::kArrivalTolerance)
        arrived = s.world.time().time;
      s.world.step();
    }
    ASSERT_TRUE(clips.isPlaying("Attack"));
    ASSERT_GE(arrived, 0.0);
    // 1.5 frames are 0.025 s: room for a delay of one frame, but not of two.
    EXPECT_LE(s.world.time().time - arrived, 1.5 / 60.0);  // the next frame's check attacks
    // The agent halted at its stopping distance and did not run on into the player.
    EXPECT_GT(agent.remainingDistance(), agent.stoppingDistance - 0.01f);
    // The first attack is playing at this point and is not counted again. The next ones come about
    // 3, 6 and 9 s later, and a fourth would fall outside the ten seconds.
    const std::vector<double> later = attacks(s, clips, 10.0);
    ASSERT_EQ(later.size(), 3u);
    // The first gap is measured from the arrival, which may be a frame before the first attack.
    double previous = arrived;
    for (double t : later) {
      EXPECT_GE(t - previous, 3.0);
      previous = t;
    }
  }
}

TEST(FollowPlayer, APlayerTheAgentCannotPlanToMeansWanderingNotAttacks) {
  // Off the floor, and high above it beyond the snap distance: no path at all. Without
  // a path the remaining distance reads 0, which must not count as "arrived".
  for (Vec3 at : {Vec3{150, 0, 0}, Vec3{3, 30, 0}}) {
    SCOPED_TRACE(at.x);
    Stage s;
    ASSERT_TRUE(s.build(std::string(kFloor) + "," + wolf("wolf", {0, 0, 0}) + "," + player(at)));
    // Seven seconds cover more than two attack intervals, so an attack that came late or repeated
    // would show up.
    EXPECT_TRUE(attacks(s, s.get<Animation>("wolf"), 7.0).empty());
    EXPECT_TRUE(s.get<Enemy>("wolf").enabled());
    EXPECT_TRUE(s.get<NavMeshAgent>("wolf").isStopped);
    EXPECT_FALSE(s.get<Animation>("wolf").isPlaying("Run"));
  }
}

TEST(FollowPlayer, ADeadEnemyDropsItsChaseAndAMissingHealthCountsAsAlive) {
  Stage s;
  ASSERT_TRUE(s.build(std::string(kFloor) + "," + wolf("dead", {0, 0, 0}) + "," +
                      wolf("nohealth", {0, 0, 6}) + "," + player({10, 0, 0})));
  // The baseline for the last check of this test: with its health linked, the component gives no
  // finding.
  EXPECT_TRUE(Stage::findings("FollowPlayer", s.get<FollowPlayer>("nohealth")).empty());
  // Cleared before the first step, so this wolf runs without health from its first frame.
  s.get<FollowPlayer>("nohealth").EnemyHealth.reset();
  s.world.run(0.5);
  GameObject& dead = s.find("dead");
  // Makes sure the chase exists before the death, or its absence afterwards would prove nothing.
  ASSERT_NE(dead.getComponent<FollowPlayer>(), nullptr);
  EXPECT_FALSE(s.get<Enemy>("dead").enabled());  // chasing
  dead.getComponent<game::EnemyHealth>()->isDead = true;
  // Two steps, so that the flag has been read and the component's removal has taken effect.
  s.world.step();
  s.world.step();
  EXPECT_EQ(dead.getComponent<FollowPlayer>(), nullptr);
  EXPECT_NE(dead.getComponent<Enemy>(), nullptr);
  EXPECT_FALSE(s.get<Enemy>("dead").enabled());  // the wander stays as the chase left it
  EXPECT_NE(dead.getComponent<NavMeshAgent>(), nullptr);

  // Without its health the other one keeps chasing, and says so once.
  s.world.run(2.0);
  EXPECT_NE(s.find("nohealth").getComponent<FollowPlayer>(), nullptr);
  EXPECT_FALSE(s.get<Enemy>("nohealth").enabled());
  // The log was cleared when the stage was made, so one line over all these frames means the
  // message is not repeated every frame.
  EXPECT_EQ(logLinesWith("no EnemyHealth; the enemy is taken as alive"), 1u);
  EXPECT_EQ(Stage::findings("FollowPlayer", s.get<FollowPlayer>("nohealth")).size(), 1u);
}

// The children cover the three cases: an untagged one takes the enemy tag, one with a tag of its
// own keeps it, and an inactive one is left untagged. The content gives no target, so the
// component has to find the player by itself.
TEST(FollowPlayer, MarksItsUntaggedObjectsAsEnemiesAndFindsThePlayer) {
  Stage s;
  ASSERT_TRUE(s.build(std::string(kFloor) + "," + player({5, 0, 0}) + R"(,
      {"id": "w", "name": "Wolf", "components": [{"type": "NavMeshAgent"}, {"type": "EnemyHealth"},
                                                 {"type": "FollowPlayer", "EnemyHealth": "#w"}],
       "children": [{"name": "Jaw"}, {"name": "Collar", "tag": "Respawn"}, {"name": "Spare", "active": false}]})"));
  s.world.step();
  EXPECT_EQ(s.find("Wolf").tag(), "Enemy");
  EXPECT_EQ(s.find("Wolf/Jaw").tag(), "Enemy");
  EXPECT_EQ(s.find("Wolf/Collar").tag(), "Respawn");
  EXPECT_EQ(s.find("Wolf/Spare").tag(), "Untagged");
  EXPECT_EQ(s.get<FollowPlayer>("Wolf").target.get(), &s.find("Player"));
  EXPECT_FALSE(s.get<NavMeshAgent>("Wolf").updateUpAxis);
}

TEST(FollowPlayer, AttackTriggerHooksSkipWithoutTheClassWideHealth) {
  Stage s;
  ASSERT_TRUE(s.build(std::string(kFloor) + "," + wolf("wolf", {0, 0, 0}) + R"(,
      {"id": "bite", "name": "Bite", "components": [{"type": "SphereCollider", "isTrigger": true, "enabled": false}]},
      {"id": "h", "name": "Health", "components": [{"type": "EnemyHealth", "mAttackTrigger": "#bite"}]})"));
  auto& chase = s.get<FollowPlayer>("wolf");
  auto& bite = s.get<Collider>("Bite");
  // No class-wide health has been set, so the call changes nothing, although the wolf carries a
  // health component of its own.
  chase.TriggerEnable();
  s.world.step();
  EXPECT_FALSE(bite.enabled());

  // The hooks reach the bite's collider through this handle and its `mAttackTrigger`. The stage
  // clears the handle when it ends.
  game::EnemyHealth::instance = Ref<game::EnemyHealth>(&s.get<game::EnemyHealth>("Health"));
  chase.TriggerEnable();
  EXPECT_TRUE(bite.enabled());
  // Once enabled, the trigger switches itself off after about half a second: still on at 0.45 s,
  // off by 0.55 s.
  s.world.run(0.45);
  EXPECT_TRUE(bite.enabled());
  s.world.run(0.1);
  EXPECT_FALSE(bite.enabled());
  chase.TriggerEnable();
  // The explicit call takes effect at once, with no step in between.
  chase.TriggerDisabled();
  EXPECT_FALSE(bite.enabled());
}

}  // namespace
