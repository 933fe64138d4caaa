// The creature components that end a level or a task, in a story level under way: the
// death zone, the defeat counter with the rider's strike, the sweeping task, and the
// sub-state-machine hooks.

#include "CreatureStage.h"
#include "scripting/LevelUnderWay.h"

#include "creatures/Broom.h"
#include "creatures/Death.h"
#include "creatures/DeathCounter.h"
#include "creatures/FollowPlayer.h"
#include "creatures/RiderStrike.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

using namespace creatures_test;
using game::GameStatus;
using scripting_test::LevelUnderWay;

// The rider is parked at x = -50, far from anything the test places at the origin, and is moved by
// writing its transform. It carries the only rigidbody of the pair, since the Den below has just a
// trigger collider.
constexpr const char* kRider = R"(
    {"name": "Rider", "tag": "Finish", "position": [-50, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody", "isKinematic": true}]})";

// The three cases split the condition in two: the marker with TaskDone false fails the level,
// another tag does nothing, and the marker with TaskDone already true is ignored.
TEST(Death, TheFinishMarkerFailsTheLevelOnceAndOtherTagsNever) {
  struct Case {
    const char* tag;
    bool alreadyDone;
    bool fails;
  };
  for (const Case& c : {Case{"Finish", false, true}, Case{"Player", false, false}, Case{"Finish", true, false}}) {
    SCOPED_TRACE(std::string(c.tag) + (c.alreadyDone ? ", fired before" : ""));
    LevelUnderWay s;
    std::string rider = kRider;
    // The 6 is the length of "Finish", which occurs once in kRider, as its tag. In the marker
    // cases the word is replaced by itself.
    rider.replace(rider.find("Finish"), 6, c.tag);
    ASSERT_TRUE(buildScene(s.l.world, std::string(R"({"objects": [)") + rider + R"(,
        {"name": "Den", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                                       {"type": "Death", "TaskDone": )" +
                                          (c.alreadyDone ? "true" : "false") + "}]}]}"));
    GameObject* r = s.l.world.find("Rider");
    s.l.world.run(0.1);
    // The rider enters and leaves twice. The box reaches 2 m from the origin and the rider goes
    // back to -50, so the second pass is a fresh entry and not a continued stay.
    for (int pass = 0; pass < 2; ++pass) {
      r->transform().setPosition({0, 0, 0});
      s.l.world.run(0.1);
      r->transform().setPosition({-50, 0, 0});
      s.l.world.run(0.1);
    }
    EXPECT_EQ(s.l.gm->gameStatus, c.fails ? GameStatus::GameOver : GameStatus::GamePlaying);
    // TaskDone ends up true for two different reasons: the zone fired in this run, or the scene
    // had set it from the start. Only the wrong tag leaves it false.
    EXPECT_EQ(s.l.world.find("Den")->getComponent<game::Death>()->TaskDone, c.fails || c.alreadyDone);
  }
}

// Builds a counter scene whose container holds the given number of plain objects; with 0 the
// children list is empty. The HUD starts inactive so that the test can see the counter switch it
// on. References such as "#pack" go by the "id" field, not by the name, and the doubled braces are
// fmt's escape for single ones.
std::string pack(int wolves) {
  std::string children;
  for (int i = 0; i < wolves; ++i)
    children += fmt::format(R"({}{{"name": "Wolf{}", "position": [{}, 0, 0]}})", i ? "," : "", i, 2 * i);
  return fmt::format(R"({{"objects": [
      {{"id": "pack", "name": "Pack", "children": [{}]}},
      {{"id": "hud", "name": "CounterHud", "active": false}},
      {{"id": "label", "name": "Label", "components": [{{"type": "Text"}}]}},
      {{"name": "Counter", "components": [{{"type": "DeathCounter", "EnemiesContainer": "#pack",
        "EnemiesText": "#label", "CounterHud": "#hud"}}]}}]}})",
                     children);
}

// Defeats are reported here by calling OnDeathCount directly, so the objects in the container need
// no health or animation: they matter only by their number.
TEST(DeathCounter, CountsUpToTheEnemiesUnderItsContainerAndCompletesOnTheLast) {
  for (int wolves : {4, 0}) {
    SCOPED_TRACE(wolves);
    LevelUnderWay s;
    ASSERT_TRUE(buildScene(s.l.world, pack(wolves)));
    // This step has to come before the checks: it gives the counter the chance to count its
    // container, write the label and show the HUD.
    s.l.world.step();
    auto* counter = s.l.world.find("Counter")->getComponent<game::DeathCounter>();
    auto* label = s.l.world.find("Label")->getComponent<Text>();
    EXPECT_TRUE(s.l.world.find("CounterHud")->activeSelf());
    // The label reads total first, then defeated: "4/0" at the start, "4/3" after three calls.
    EXPECT_EQ(label->text, fmt::format("{}/0", wolves));
    // Five calls against four enemies go one past the total. The label then reads "4/5" and the
    // level stays complete.
    for (int defeated = 1; defeated <= 5; ++defeated) {
      counter->OnDeathCount();
      EXPECT_EQ(label->text, fmt::format("{}/{}", wolves, defeated));
      // An empty pack never completes: 1 is not 0.
      const bool won = wolves > 0 && defeated >= wolves;
      EXPECT_EQ(s.l.gm->gameStatus, won ? GameStatus::LevelComplete : GameStatus::GamePlaying) << defeated;
    }
    // The content rules run on the live component: a container with no enemies gives one finding,
    // a filled one gives none.
    EXPECT_EQ(Stage::findings("DeathCounter", *counter).size(), wolves > 0 ? 0u : 1u);
  }
}

// Felling and counting are separate steps. The strike marks wolves dead at once, while the counter
// hears of each one only when its death clip reaches the event at its end. The wolves stand 6 m
// apart and the reach is 4 m, so the rider's position decides how many fall.
TEST(RiderStrike, FellsTheWolvesWithinReachWhoseDeathClipsCountThem) {
  LevelUnderWay s;
  std::string wolves;
  for (int i = 0; i < 3; ++i) {
    // Standing wolves: neither the wander nor the chase moves them.
    std::string w = wolf(fmt::format("w{}", i), {static_cast<float>(6 * i), 0, 30},
                         R"("walkSpeed": 0, "RunSpeed": 0)", R"("minDistance": 0)");
    // The death clip reports to the counter at its end.
    const std::string death = R"({"name": "Death", "length": 1})";
    // The text searched for must match what the wolf helper writes, character for character. If it
    // were not found, find would give npos and replace would throw std::out_of_range. The event
    // sits at time 1 of a clip of length 1, so it fires at the very end.
    w.replace(w.find(death), death.size(), R"({"name": "Death", "length": 1, "events": [{"time": 1, "event": [
        {"target": "#counter", "type": "DeathCounter", "op": "OnDeathCount"}]}]})");
    wolves += (i ? "," : "") + w;
  }
  // The horse starts at z = 60 and the wolves stand at z = 30, so none is within reach until the
  // test moves the rider.
  ASSERT_TRUE(buildScene(s.l.world, fmt::format(R"({{"objects": [{},
      {{"id": "pack", "name": "Pack", "children": [{}]}},
      {{"id": "counter", "name": "Counter", "components": [{{"type": "DeathCounter", "EnemiesContainer": "#pack"}}]}},
      {{"name": "Horse", "tag": "Player", "position": [0, 0, 60], "components": [{{"type": "RiderStrike", "Reach": 4}}]}}]}})",
                                                kFloor, wolves)));
  // The navigation mesh is built after the scene has its floor and before the first run, so that
  // the wolves' agents find a mesh when they start.
  s.l.world.system<NavSystem>().build();
  s.l.world.run(0.2);
  GameObject* horse = s.l.world.find("Horse");
  auto* strike = horse->getComponent<game::RiderStrike>();
  auto* counter = s.l.world.find("Counter")->getComponent<game::DeathCounter>();
  // The rest of the test relies on a total of 3: with another total, the last death would not be
  // the one that completes the level.
  ASSERT_EQ(counter->TotalEnemies, 3);

  // Next to the first wolf only; the key does what the button does.
  horse->transform().setPosition(s.l.world.find("Pack/w0")->transform().position() + Vec3(-2, 0, 0));
  // The press is fed in through the input driver, and the two steps after it let the key reach the
  // strike.
  s.l.world.system<InputSystem>().driver().press("F");
  s.l.world.step();
  s.l.world.step();
  // The rider is 2 m from w0 and 8 m from w1, so with a reach of 4 only w0 falls.
  EXPECT_EQ(strike->felled(), 1);
  GameObject* w0 = s.l.world.find("Pack/w0");
  // These effects are due at once, while the death clip is still playing: the agent is stopped,
  // its path is dropped, and the chase component is gone from the object, so nothing steers the
  // body any more.
  EXPECT_TRUE(w0->getComponent<game::EnemyHealth>()->isDead);
  EXPECT_TRUE(w0->getComponent<NavMeshAgent>()->isStopped);
  EXPECT_FALSE(w0->getComponent<NavMeshAgent>()->hasPath());
  EXPECT_EQ(w0->getComponent<game::FollowPlayer>(), nullptr);
  strike->Strike();  // within the cooldown
  EXPECT_EQ(strike->felled(), 1);
  // 1.2 s outlasts the 1 s death clip, so its end event has reached the counter.
  s.l.world.run(1.2);
  // RemainingEnemies counts upward here: 1 after the first death and 3 after the last, when it
  // equals TotalEnemies.
  EXPECT_EQ(counter->RemainingEnemies, 1);

  // Between the other two: they fall to one strike.
  horse->transform().setPosition((s.l.world.find("Pack/w1")->transform().position() +
                                  s.l.world.find("Pack/w2")->transform().position()) *
                                 0.5f);
  // The midpoint is 3 m from each of the two wolves, within the reach of 4. The 1.2 s run above
  // has also let the cooldown pass; within it this call would do nothing, like the earlier
  // repeated one.
  strike->Strike();
  EXPECT_EQ(strike->felled(), 3);
  // All three wolves are felled, but the last two clips have not reached their events, so the
  // level must still be running.
  EXPECT_EQ(s.l.gm->gameStatus, GameStatus::GamePlaying);
  s.l.world.run(1.2);
  EXPECT_EQ(counter->RemainingEnemies, 3);
  EXPECT_EQ(s.l.gm->gameStatus, GameStatus::LevelComplete);
}

// A level whose first task sweeps: a broom on a kinematic body, two trash patches
// apart, and a progress bar.
struct Sweep {
  // The level owns the world. The pointers below only borrow objects from it and are filled in by
  // the constructor.
  LevelUnderWay s;
  game::Broom* broom = nullptr;
  Image* bar = nullptr;
  GameObject* broomObject = nullptr;

  // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
  // constructor does not allow. After a failed build the code therefore runs on. ProgressVal is
  // 0.5 because there are two patches, each worth half of the bar.
  Sweep() {
    EXPECT_TRUE(buildScene(s.l.world, R"({"objects": [
        {"id": "garbage", "name": "Garbage", "children": [
          {"name": "A", "tag": "Trash", "position": [10, 0, 0], "components": [{"type": "BoxCollider"}]},
          {"name": "B", "tag": "Trash", "position": [20, 0, 0], "components": [{"type": "BoxCollider"}]}]},
        {"id": "bar", "name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]},
        {"name": "Broom", "position": [-30, 0, 0], "components": [
          {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true},
          {"type": "Broom", "GarbageContainer": "#garbage", "ProgressFillImg": "#bar", "ProgressVal": 0.5}]}]})"));
    broomObject = s.l.world.find("Broom");
    broom = broomObject->getComponent<game::Broom>();
    // The task controller belongs to the level and not to the scene text above, so the reference
    // is set by hand, before the run that starts the broom.
    broom->taskController = Ref<game::TaskController>(s.l.sequencer(0));
    bar = s.l.world.find("Bar")->getComponent<Image>();
    s.l.world.run(0.1);
  }
  // Puts the broom on a patch for 0.05 s, long enough for a contact, then parks it again. The move
  // back takes effect only with the caller's next run. The patch must still exist, as the result
  // of find is used unchecked.
  void sweep(const char* patch) {
    broomObject->transform().setPosition(s.l.world.find(std::string("Garbage/") + patch)->transform().position());
    s.l.world.run(0.05);
    broomObject->transform().setPosition({-30, 0, 0});
  }
};

// Checks one timeline: a patch shrinks for about a second, its end raises Progress and starts the
// bar filling, and the last patch also tells the task, whose fade starts half a second later.
TEST(Broom, EachPatchFillsOneStepAndTheLastEndsTheTaskHalfASecondLater) {
  Sweep w;
  EXPECT_EQ(w.broom->totalPatches, 2);
  w.sweep("A");
  // With the 0.05 s of the sweep, a little over half of the one-second shrink has passed, hence
  // the tolerance on the scale.
  w.s.l.world.run(0.5);
  EXPECT_NEAR(w.s.l.world.find("Garbage/A")->transform().localScale().x, 0.5f, 0.05f);  // linear
  // Long enough for the shrink to end and for the bar to finish its move from 0 to 0.5.
  w.s.l.world.run(1.6);
  EXPECT_EQ(w.broom->Progress, 1);
  EXPECT_FLOAT_EQ(w.bar->fillAmount, 0.5f);
  EXPECT_EQ(w.s.l.world.find("Garbage/A")->transform().localScale(), Vec3(0.0f));
  EXPECT_TRUE(w.s.l.world.find("Garbage/A")->activeSelf());  // it stays, at zero scale

  w.sweep("A");  // its collider is off: it counts once
  w.sweep("B");
  // About 0.95 s after B was touched its shrink is not over, so the level's task number must still
  // be 1.
  w.s.l.world.run(0.9);
  EXPECT_EQ(w.s.task(), 1);
  // B's shrink ends: the task is told at once, and acts half a second later.
  ASSERT_TRUE(w.s.l.runUntil([&] { return w.broom->Progress == 2; }, 0.3));
  EXPECT_EQ(w.s.task(), 2);
  // 0.45 s is just short of the half-second delay: the screen has not begun to darken and the
  // first task is still the active one.
  w.s.l.world.run(0.45);
  EXPECT_EQ(w.s.l.fader->color.a, 0.0f);
  EXPECT_EQ(w.s.l.activeTask(0), 0);
  // The further 0.1 s crosses the half second, and the fade shows.
  w.s.l.world.run(0.1);
  EXPECT_GT(w.s.l.fader->color.a, 0.0f);
  // Leaves time for the fade to bring in the second task and for the bar to reach 1.
  w.s.l.world.run(1.5);
  EXPECT_FLOAT_EQ(w.bar->fillAmount, 1.0f);
  EXPECT_EQ(w.s.l.activeTask(0), 1);
  EXPECT_EQ(w.broom->Progress, 2);
}

TEST(Broom, PatchesSweptCloseTogetherStillFillTheWholeBar) {
  // The second shrink ends while the bar is still filling from the first.
  Sweep w;
  w.sweep("A");
  // B is touched about 0.3 s after A, so its shrink also ends about 0.3 s later. The two fills
  // overlap, and each must still contribute its full 0.5: a fill that added its step to a
  // half-moved bar would stop short of 1.
  w.s.l.world.run(0.25);
  w.sweep("B");
  w.s.l.world.run(3.0);
  EXPECT_EQ(w.broom->Progress, 2);
  EXPECT_FLOAT_EQ(w.bar->fillAmount, 1.0f);
  EXPECT_EQ(w.s.task(), 2);
}

TEST(Broom, APatchRemovedWhileItShrinksStillCounts) {
  Sweep w;
  w.sweep("A");
  w.s.l.world.run(0.4);
  // The patch goes less than half way through its shrink, so the count cannot depend on the object
  // still being there when the time is up. The 1 s run after it covers what remained.
  w.s.l.world.destroy(w.s.l.world.find("Garbage/A"));
  w.s.l.world.run(1.0);
  EXPECT_EQ(w.broom->Progress, 1);
  EXPECT_EQ(w.s.l.world.find("Garbage/A"), nullptr);
}

// An animator whose "Bite" state sits in the sub-state machine "Attack", with the
// hook on that machine and the wolf death sound ready on a sound manager.
struct Hooked {
  AudioSource* howl = nullptr;

  // Takes the component type to test as text. "Attack" in its "state" field names the sub-state
  // machine and not a state; only "Bite" belongs to that machine. The sound manager sits on an
  // inactive object, and its static instance is set by hand.
  void build(World& world, const char* hook) {
    GameObject* holder = world.createObject("Sounds");
    holder->setActive(false);
    auto* sounds = holder->addComponent<game::SoundsManager>();
    game::SoundsManager::instance = Ref<game::SoundsManager>(sounds);
    howl = world.createObject("WolfDeath")->addComponent<AudioSource>();
    // With this off, a playing howl can only come from the hook.
    howl->playOnAwake = false;
    howl->clip = std::make_shared<AudioClip>();
    // At 2 s the clip is still running when the tests look, a step or a fraction of a second after
    // the hook.
    howl->clip->length = 2.0f;
    sounds->WolfDeath = Ref<AudioSource>(howl);
    EXPECT_TRUE(buildScene(world, fmt::format(R"({{"objects": [{{"name": "Wolf", "components": [
        {{"type": "Animator", "states": [{{"name": "Idle", "loop": true}}, {{"name": "Bite", "machine": "Attack"}}]}},
        {{"type": "{}", "state": "Attack"}}]}}]}})",
                                              hook)));
    world.step();
  }
  // The instance is static and would otherwise carry over into the next test. The tests declare
  // Hooked after the level, so this runs while the world still exists.
  ~Hooked() { game::SoundsManager::instance.reset(); }
};

TEST(StateMachineHooks, EnteringTheSubStateMachineFailsTheLevelAndOneAlsoSoundsTheDeath) {
  for (const char* hook : {"stateMachine", "stateMachineBehavior"}) {
    SCOPED_TRACE(hook);
    LevelUnderWay s;
    Hooked h;
    h.build(s.l.world, hook);
    auto* animator = s.l.world.find("Wolf")->getComponent<Animator>();
    // Half a second in "Idle", outside the machine, must leave the level alone.
    s.l.world.run(0.5);
    EXPECT_EQ(s.l.gm->gameStatus, GameStatus::GamePlaying);
    // play is followed by a step before the checks, as the hook is called while the animator
    // updates.
    animator->play("Bite");
    s.l.world.step();
    EXPECT_EQ(s.l.gm->gameStatus, GameStatus::GameOver);
    EXPECT_EQ(h.howl->isPlaying(), std::string(hook) == "stateMachineBehavior");
  }
}

TEST(StateMachineHooks, AfterTheLevelIsWonEnteringTheMachineNeitherFailsNorSounds) {
  LevelUnderWay s;
  Hooked h;
  h.build(s.l.world, "stateMachineBehavior");
  // The win comes before the animator enters the machine; the hook must then leave the status at
  // LevelComplete.
  s.l.gm->OnLevelComplete();
  s.l.world.find("Wolf")->getComponent<Animator>()->play("Bite");
  s.l.world.step();
  EXPECT_EQ(s.l.gm->gameStatus, GameStatus::LevelComplete);
  EXPECT_FALSE(h.howl->isPlaying());
}

TEST(StateMachineHooks, WithoutAGameplayManagerNothingHappensNotEvenTheSound) {
  for (const char* hook : {"stateMachine", "stateMachineBehavior"}) {
    SCOPED_TRACE(hook);
    // A bare Stage has no gameplay manager, while Hooked still provides the sound manager and its
    // clip. The silence is therefore due to the missing gameplay manager and not to a missing
    // sound.
    Stage s;
    Hooked h;
    h.build(s.world, hook);
    s.world.find("Wolf")->getComponent<Animator>()->play("Bite");
    s.world.run(0.1);
    EXPECT_FALSE(h.howl->isPlaying());
  }
}

}  // namespace
