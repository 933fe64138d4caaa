/*
 * Drives the clip player through a World that is stepped by hand, then compares clip times,
 * weights, queue length, fired events and object positions with values worked out from the elapsed
 * seconds. ClipWorld supplies one object with four clips of known length, and its listen() turns
 * event firings into a list of tags whose order can be compared. Playback moves only as the world
 * runs, so the tests set up clips and listeners first, then play, run and check. The last two
 * tests need no ClipWorld: one calls the content rule directly, the other samples position keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

AnimationClip makeClip(std::string name, float length, WrapMode wrap = WrapMode::Once) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.wrapMode = wrap;
  return c;
}

// Clip order matters: the stop-from-event test reaches Attack as clips[2], so new clips belong at
// the end. Attack is the one clip here that ends by itself, because makeClip defaults to
// WrapMode::Once.
struct ClipWorld {
  World world;
  Animation* anim = nullptr;

  ClipWorld() {
    anim = world.createObject("wolf")->addComponent<Animation>();
    anim->clips = {makeClip("Walk", 1.0f, WrapMode::Loop), makeClip("Run", 0.8f, WrapMode::Loop),
                   makeClip("Attack", 1.0f), makeClip("Idle", 2.0f, WrapMode::Loop)};
  }
  // Records each firing of an event at `time` on the named clip.
  void listen(const char* clip, float time, std::vector<std::string>& out, std::string tag) {
    // A name that matches no clip adds nothing and reports nothing, so a misspelt clip shows up
    // only as missing tags.
    for (auto& c : anim->clips)
      if (c.name == clip) {
        AnimationEvent e;
        e.time = time;
        // The tag is copied but `out` is held by reference, so the caller's vector has to stay
        // alive for as long as the world may still run.
        e.event.addListener([&out, tag] { out.push_back(tag); });
        c.events.push_back(std::move(e));
      }
  }
};

TEST(Animation, PlayingAClipAlreadyPlayingDoesNotRestartIt) {
  ClipWorld w;
  ASSERT_TRUE(w.anim->play("Walk"));
  w.world.run(0.5);
  ASSERT_TRUE(w.anim->play("Walk"));
  // The clip stands at 0.5 and not at 0, which shows the second play() returned true without
  // rewinding. The tolerance allows for the rounding of many small steps.
  EXPECT_NEAR(w.anim->time("Walk"), 0.5f, 1e-4);
  ASSERT_TRUE(w.anim->play("Run"));
  EXPECT_FALSE(w.anim->isPlaying("Walk"));
  EXPECT_TRUE(w.anim->isPlaying("Run"));
  EXPECT_FLOAT_EQ(w.anim->time("Run"), 0.0f);
  // An unknown name makes play() return false and leaves the running clip alone.
  EXPECT_FALSE(w.anim->play("Fly"));
  EXPECT_TRUE(w.anim->isPlaying("Run"));
}

TEST(Animation, QueuedClipStartsWhenTheCurrentOneEnds) {
  ClipWorld w;
  w.anim->play("Attack");
  w.anim->playQueued("Idle");
  // Attack lasts 1.0 s: at 0.9 it still plays, and at 1.1 it has ended and Idle has left the
  // queue.
  w.world.run(0.9);
  EXPECT_TRUE(w.anim->isPlaying("Attack"));
  EXPECT_FALSE(w.anim->isPlaying("Idle"));
  w.world.run(0.2);
  EXPECT_FALSE(w.anim->isPlaying("Attack"));
  EXPECT_TRUE(w.anim->isPlaying("Idle"));
  EXPECT_EQ(w.anim->queuedCount(), 0u);

  // Nothing playing: a queued clip starts at once. Behind a loop it waits for a stop.
  w.anim->stop();
  w.anim->playQueued("Walk");
  EXPECT_TRUE(w.anim->isPlaying("Walk"));
  w.anim->playQueued("Attack");
  // Three seconds take the 1 s loop through three passes, and the end of a pass does not release
  // the queued clip.
  w.world.run(3.0);
  EXPECT_FALSE(w.anim->isPlaying("Attack"));
  w.anim->stop("Walk");
  w.world.step();
  EXPECT_TRUE(w.anim->isPlaying("Attack"));
  // play() drops what was queued.
  w.anim->playQueued("Idle");
  w.anim->play("Run");
  EXPECT_EQ(w.anim->queuedCount(), 0u);
}

TEST(Animation, EventsFireOnceEachTimePlaybackReachesThem) {
  ClipWorld w;
  std::vector<std::string> fired;
  // The listeners are added out of time order, hit before swing, so the expected lists also show
  // that events fire by time and not by their place in the clip. The event at 0 checks the very
  // start of a clip and the one at 1.0 its very end.
  w.listen("Attack", 0.5f, fired, "hit");
  w.listen("Attack", 0.0f, fired, "swing");
  w.listen("Attack", 1.0f, fired, "end");
  w.listen("Walk", 0.25f, fired, "step");
  w.anim->play("Attack");
  w.world.run(0.4);
  EXPECT_EQ(fired, std::vector<std::string>{"swing"});
  w.world.run(0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"swing", "hit"}));
  w.world.run(1.0);  // the clip ends: its last event fires, then nothing more
  EXPECT_EQ(fired, (std::vector<std::string>{"swing", "hit", "end"}));

  fired.clear();
  w.anim->play("Walk");
  w.world.run(2.1);  // 0.25 and 1.25 reached, 2.25 not yet
  EXPECT_EQ(fired, (std::vector<std::string>{"step", "step"}));
}

TEST(Animation, EventThatStopsThePlayerEndsTheStep) {
  ClipWorld w;
  std::vector<std::string> fired;
  w.listen("Attack", 0.1f, fired, "first");
  w.listen("Attack", 0.2f, fired, "second");
  // clips[2] is Attack and events[0] its event at 0.1, since listen() appends in call order. This
  // listener comes after the recording one, so "first" is noted before Idle takes over.
  w.anim->clips[2].events[0].event.addListener([&] { w.anim->play("Idle"); });
  w.anim->play("Attack");
  // A single step of 0.5 s spans both events, at 0.1 and 0.2, so only the switch to Idle can keep
  // "second" from firing.
  w.world.setRealDelta(0.5f);
  w.world.step();
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  EXPECT_TRUE(w.anim->isPlaying("Idle"));
  EXPECT_FLOAT_EQ(w.anim->time("Idle"), 0.0f);  // started by the event: moves from next step
}

TEST(Animation, DisabledPlayerOrStoppedClockFreezesIt) {
  ClipWorld w;
  std::vector<std::string> fired;
  w.listen("Walk", 0.5f, fired, "step");
  w.anim->play("Walk");
  w.world.run(0.3);
  // The event lies at 0.5, beyond the frozen 0.3: had the clip moved during the second that
  // follows, `fired` would no longer be empty.
  w.anim->setEnabled(false);
  w.world.run(1.0);
  EXPECT_NEAR(w.anim->time("Walk"), 0.3f, 1e-4);
  EXPECT_TRUE(fired.empty());
  w.anim->setEnabled(true);
  w.world.setTimeScale(0.0f);
  w.world.run(1.0);
  EXPECT_NEAR(w.anim->time("Walk"), 0.3f, 1e-4);
  w.world.setTimeScale(1.0f);
  // Both freezes left no trace: 0.3 + 0.3 gives 0.6, which passes the event at 0.5 a single time.
  w.world.run(0.3);
  EXPECT_NEAR(w.anim->time("Walk"), 0.6f, 1e-4);
  EXPECT_EQ(fired.size(), 1u);
}

TEST(Animation, CrossFadeBlendsAndStopsTheOthers) {
  ClipWorld w;
  w.anim->play("Walk");
  w.world.run(0.5);
  w.anim->crossFade("Run", 0.5f);
  // Half of the 0.5 s fade gives each clip a weight of 0.5. A further 0.3 s brings it to 0.55,
  // past the end of the fade, where Walk is stopped and Run has full weight.
  w.world.run(0.25);
  EXPECT_NEAR(w.anim->weight("Run"), 0.5f, 0.02f);
  EXPECT_NEAR(w.anim->weight("Walk"), 0.5f, 0.02f);
  EXPECT_TRUE(w.anim->isPlaying("Walk"));
  w.world.run(0.3);
  EXPECT_FALSE(w.anim->isPlaying("Walk"));
  EXPECT_FLOAT_EQ(w.anim->weight("Run"), 1.0f);
  const float runTime = w.anim->time("Run");
  w.anim->crossFade("Run", 0.3f);  // already playing: not restarted
  EXPECT_FLOAT_EQ(w.anim->time("Run"), runTime);
}

TEST(Animation, PlaysItsDefaultClipWhenEnabled) {
  World world;
  GameObject* o = world.createObject("door");
  // The object is inactive while the player is added and filled in, so that it becomes enabled
  // only once `clip` and `clips` are set.
  o->setActive(false);
  auto* anim = o->addComponent<Animation>();
  anim->clips = {makeClip("Open", 1.0f)};
  anim->clip = "Open";
  o->setActive(true);
  EXPECT_TRUE(anim->isPlaying("Open"));
}

TEST(Animation, ContentRulesCatchClipsThatCannotPlay) {
  Registry registry;
  register_anim(registry);
  const ComponentType* type = registry.find("Animation");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->rules.size(), 1u);

  World world;
  auto* anim = world.createObject("a")->addComponent<Animation>();
  // One fault per expected path: a second Walk, a length of 0, an event at 1.5 in a 1.0 s clip, a
  // default clip that does not exist, then a key earlier than the one before it (0.2 after 0.5), a
  // key past the end (2.0) and a key for an unknown clip. The first position key is valid and must
  // yield no finding.
  anim->clips = {makeClip("Walk", 1.0f), makeClip("Walk", 0.0f)};
  AnimationEvent late;
  late.time = 1.5f;
  anim->clips[0].events.push_back(late);
  anim->clip = "Gallop";
  anim->positions = {PositionKey{"Walk", 0.5f, Vec3(0.0f)}, PositionKey{"Walk", 0.2f, Vec3(0.0f)},
                     PositionKey{"Walk", 2.0f, Vec3(0.0f)}, PositionKey{"Fly", 0.0f, Vec3(0.0f)}};
  std::vector<RuleFinding> found;
  type->rules[0](*anim, found);
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(f.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"clips[0].events[0].time", "clips[1].name",
                                             "clips[1].length", "clip", "positions[1].time",
                                             "positions[2].time", "positions[3].clip"}));
}

// A looping sweep moves its object (and its widget rect) between the keys, lands on the
// last key of a clip that ends, and stops where it is when the player is disabled.
TEST(Animation, PositionKeysMoveTheObjectAlongTheClip) {
  World world;
  world.setRealDelta(0.1f);
  GameObject* o = world.createObject("Pointer");
  auto* rect = o->addComponent<UiRect>();
  auto* anim = o->addComponent<Animation>();
  anim->playAutomatically = false;
  anim->clips = {makeClip("Sweep", 2.0f, WrapMode::Loop), makeClip("Drop", 0.5f)};
  anim->positions = {PositionKey{"Sweep", 0.0f, Vec3(-100, 0, 0)}, PositionKey{"Sweep", 1.0f, Vec3(100, 0, 0)},
                     PositionKey{"Sweep", 2.0f, Vec3(-100, 0, 0)}, PositionKey{"Drop", 0.5f, Vec3(0, -30, 0)}};
  ASSERT_TRUE(anim->play("Sweep"));
  struct Sample {
    int frames;
    float x;
  };
  // At 0.1 s a frame the samples fall at 0.5, 1.0, 1.5 and 2.5 s. The last wraps to 0.5 in the 2 s
  // loop, halfway from -100 to 100, hence 0 again.
  for (Sample s : {Sample{5, 0.0f}, Sample{5, 100.0f}, Sample{5, 0.0f}, Sample{10, 0.0f}}) {
    world.runFrames(s.frames);
    EXPECT_NEAR(o->transform().localPosition().x, s.x, 1e-3) << "at " << anim->time("Sweep") << " s";
    EXPECT_NEAR(rect->anchoredPosition.x, s.x, 1e-3);
  }
  // Two more frames put the loop at 0.7 s: -100 + 200 * 0.7 = 40, the value checked below once the
  // player is disabled.
  world.runFrames(2);
  anim->setEnabled(false);
  const float frozen = o->transform().localPosition().x;
  world.runFrames(5);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, frozen);
  EXPECT_NEAR(frozen, 40.0f, 1e-3);

  anim->setEnabled(true);
  ASSERT_TRUE(anim->play("Drop"));
  // 0.8 s overshoots the 0.5 s clip, yet the object must rest on the key at 0.5 exactly.
  world.runFrames(8);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(o->transform().localPosition().y, -30.0f, 1e-4);
}

}  // namespace
