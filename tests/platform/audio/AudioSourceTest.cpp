/*
 * Runs audio sources in a simulated world and checks their playback time, their volume and the
 * notes sent to an observer. AudioWorld supplies the world, a one-second clip and a recording
 * observer; source() adds a source with that clip. Time moves only through world.run() and
 * world.step(), so positions can be worked out by adding the run lengths, with small tolerances
 * for summed frame times. No sound output is examined.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// The length is in the same seconds that world.run() takes, and it alone decides when playback
// ends.
std::shared_ptr<AudioClip> makeClip(std::string name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->length = length;
  return c;
}

struct Notes : AudioObserver {
  std::vector<SoundNote> seen;
  void soundChanged(const SoundNote& n) override { seen.push_back(n); }
  // Reduces the notes to their actions, for tests that care about the order of events and not
  // about names or volumes.
  std::vector<SoundAction> actions() const {
    std::vector<SoundAction> out;
    for (auto& n : seen) out.push_back(n.action);
    return out;
  }
};

// The destructor must take the observer out, because notes is declared after world and is
// therefore destroyed before it.
struct AudioWorld {
  World world;
  std::shared_ptr<AudioClip> song = makeClip("song", 1.0f);
  Notes notes;

  AudioWorld() { world.system<AudioSystem>().addObserver(&notes); }
  ~AudioWorld() { world.system<AudioSystem>().removeObserver(&notes); }

  AudioSource* source(const char* name, bool playOnAwake = false) {
    // The component is created first and its fields are set afterwards, so a source on an active
    // object has no clip at the moment it wakes.
    auto* s = world.createObject(name)->addComponent<AudioSource>();
    s->clip = song;
    s->playOnAwake = playOnAwake;
    return s;
  }
  AudioSystem& audio() { return world.system<AudioSystem>(); }
};

TEST(AudioSource, EffectiveVolumeFollowsListenerUnlessIgnoredOrMuted) {
  struct Case {
    float volume;
    bool ignoreListener;
    bool mute;
    float listener;
    float expected;
  };
  // The source volume and the listener volume are each held to 0 to 1 and then multiplied: 0.8 at
  // listener 0.5 gives 0.4, 1.5 counts as 1 and -1 as 0. Ignoring the listener leaves the source
  // volume alone, and mute gives 0 in either case.
  const Case cases[] = {
      {0.8f, false, false, 1.0f, 0.8f}, {0.8f, false, false, 0.0f, 0.0f},
      {0.8f, true, false, 0.0f, 0.8f},  {0.8f, false, false, 0.5f, 0.4f},
      {0.8f, true, true, 1.0f, 0.0f},   {1.5f, false, false, 1.0f, 1.0f},
      {-1.0f, true, false, 1.0f, 0.0f}, {1.0f, false, false, 7.0f, 1.0f},  // listener clamped
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one case's listener volume from reaching the next.
    AudioWorld w;
    AudioSource* s = w.source("s");
    s->volume = c.volume;
    s->ignoreListenerVolume = c.ignoreListener;
    s->mute = c.mute;
    w.audio().setListenerVolume(c.listener);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), c.expected)
        << "volume " << c.volume << " ignore " << c.ignoreListener << " mute " << c.mute
        << " listener " << c.listener;
  }
}

TEST(AudioSource, PlayRestartsFromTheBeginning) {
  AudioWorld w;
  AudioSource* s = w.source("s");
  s->play();
  w.world.run(0.5);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  // Playing again while at 0.5 s goes straight back to 0 without waiting for a frame, and the next
  // 0.25 s counts from there.
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_TRUE(s->isPlaying());
  w.world.run(0.25);
  EXPECT_NEAR(s->time(), 0.25f, 1e-4);
}

TEST(AudioSource, PauseHoldsAndUnPauseContinues) {
  AudioWorld w;
  AudioSource* s = w.source("s");
  s->play();
  w.world.run(0.3);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // Two seconds is longer than the clip, so a clock that kept running would have ended the sound.
  // It stays at 0.3 s, and the 0.2 s after unPause() brings it to 0.5 s.
  w.world.run(2.0);
  EXPECT_NEAR(s->time(), 0.3f, 1e-4);
  s->unPause();
  w.world.run(0.2);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  EXPECT_TRUE(s->isPlaying());
  s->unPause();  // not paused: nothing changes
  EXPECT_EQ(w.notes.actions(), (std::vector<SoundAction>{SoundAction::Start, SoundAction::Pause,
                                                         SoundAction::Resume}));
}

TEST(AudioSource, ClipEndsByItselfUnlessLooping) {
  AudioWorld w;
  AudioSource* once = w.source("once");
  AudioSource* looped = w.source("looped");
  looped->loop = true;
  once->volume = 0.5f;
  once->play();
  looped->play();
  w.world.run(0.9);
  EXPECT_TRUE(once->isPlaying());
  // The total is now 1.1 s against a clip of 1 s: the single play ends and returns to 0, while the
  // looping one wraps round to 0.1 s.
  w.world.run(0.2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FLOAT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.1f, 1e-3);

  // Two starts and one end. The loop passing its end point sends no note, so index 2 is the end of
  // "once".
  ASSERT_EQ(w.notes.seen.size(), 3u);
  const SoundNote& end = w.notes.seen[2];
  EXPECT_EQ(end.action, SoundAction::Ended);
  EXPECT_EQ(end.source, "once");
  EXPECT_EQ(end.clip, "song");
  EXPECT_FLOAT_EQ(end.volume, 0.5f);
}

TEST(AudioSource, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  AudioWorld w;
  AudioSource* sfx = w.source("sfx");
  AudioSource* music = w.source("music");
  music->ignoreListenerPause = true;
  sfx->play();
  music->play();
  w.world.run(0.2);
  w.audio().setListenerPause(true);
  w.world.run(0.5);
  // The held source stays at 0.2 s while the music goes on to 0.7 s. Unlike pause(), the
  // listener's pause leaves isPlaying() true.
  EXPECT_NEAR(sfx->time(), 0.2f, 1e-4);
  EXPECT_TRUE(sfx->isPlaying());  // held, not stopped
  EXPECT_NEAR(music->time(), 0.7f, 1e-4);
  w.audio().setListenerPause(false);
  w.world.run(0.1);
  EXPECT_NEAR(sfx->time(), 0.3f, 1e-4);
}

TEST(AudioSource, PlayOnInactiveObjectOrDisabledSourceDoesNothing) {
  AudioWorld w;
  AudioSource* onInactive = w.source("inactiveParent");
  GameObject* parent = w.world.createObject("parent");
  // The source's own object stays active; it is the inactive parent that makes it unable to play.
  onInactive->gameObject().setParent(parent);
  parent->setActive(false);
  AudioSource* disabled = w.source("disabled");
  disabled->setEnabled(false);

  log::clear();
  onInactive->play();
  disabled->play();
  onInactive->playOneShot(w.song);
  w.world.run(0.2);
  EXPECT_FALSE(onInactive->isPlaying());
  EXPECT_FALSE(disabled->isPlaying());
  EXPECT_EQ(onInactive->oneShotCount(), 0u);
  EXPECT_TRUE(w.notes.seen.empty());
  // Only warnings are counted, so other log lines do not matter. Each of the three refused calls
  // gives one.
  std::size_t warnings = 0;
  for (auto& l : log::lines()) warnings += l.level == LogLevel::Warning ? 1u : 0u;
  EXPECT_EQ(warnings, 3u);
}

TEST(AudioSource, DeactivationStopsAndPlayOnAwakeStartsOnActivation) {
  AudioWorld w;
  AudioSource* s = w.source("s", /*playOnAwake=*/true);
  // Added to an active object with the clip set afterwards: nothing to play yet.
  EXPECT_FALSE(s->isPlaying());
  // The first deactivation finds nothing playing and sends no note, which is why the list at the
  // end holds just one start and one stop.
  s->gameObject().setActive(false);
  s->gameObject().setActive(true);
  EXPECT_TRUE(s->isPlaying());
  w.world.run(0.2);
  s->gameObject().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(w.notes.actions(), (std::vector<SoundAction>{SoundAction::Start, SoundAction::Stop}));
}

// Each one-shot keeps its own clock. The first click starts at 0 and the second at 0.05 s, each
// 0.1 s long: at 0.12 s only the second is left, and at 0.22 s neither.
TEST(AudioSource, OneShotsOverlapAndEndOnTheirOwn) {
  AudioWorld w;
  AudioSource* s = w.source("s");
  auto click = makeClip("click", 0.1f);
  s->playOneShot(click);
  w.world.run(0.05);
  s->playOneShot(click, 0.5f);
  EXPECT_EQ(s->oneShotCount(), 2u);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the main clip
  ASSERT_EQ(w.notes.seen.size(), 2u);
  EXPECT_EQ(w.notes.seen[1].action, SoundAction::OneShot);
  EXPECT_EQ(w.notes.seen[1].clip, "click");
  EXPECT_FLOAT_EQ(w.notes.seen[1].volume, 0.5f);
  w.world.run(0.07);
  EXPECT_EQ(s->oneShotCount(), 1u);
  w.world.run(0.1);
  EXPECT_EQ(s->oneShotCount(), 0u);
}

TEST(AudioSource, ReplacingTheClipEndsThePlayback) {
  AudioWorld w;
  AudioSource* s = w.source("s");
  s->play();
  w.world.run(0.2);
  s->clip = makeClip("other", 5.0f);
  // Playback counts as over as soon as the clip differs. The stop note carries the name of the
  // clip that was playing, "song", not that of its replacement.
  EXPECT_FALSE(s->isPlaying());
  w.world.step();
  EXPECT_EQ(w.notes.actions(), (std::vector<SoundAction>{SoundAction::Start, SoundAction::Stop}));
  EXPECT_EQ(w.notes.seen[1].clip, "song");
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(w.notes.seen.back().clip, "other");
}

TEST(AudioSource, HoldsWhileTheAppIsCovered) {
  AudioWorld w;
  AudioSource* s = w.source("s");
  s->play();
  w.world.run(0.2);
  w.world.setAppCovered(true);
  w.world.run(3.0);
  w.world.setAppCovered(false);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);
  w.world.step();
  // The three covered seconds are not made up later: the first frame afterwards adds only its own
  // 1/60 s.
  EXPECT_NEAR(s->time(), 0.2f + 1.0f / 60.0f, 1e-4);
}

TEST(AudioSource, PitchScalesPlaybackAndDestroyedSourcesAreDropped) {
  AudioWorld w;
  AudioSource* fast = w.source("fast");
  fast->pitch = 2.0f;
  fast->play();
  w.world.run(0.25);
  // At pitch 2, a quarter of a second of world time moves the clip on by half a second.
  EXPECT_NEAR(fast->time(), 0.5f, 1e-4);
  EXPECT_EQ(w.audio().attachedCount(), 1u);
  // The source pointer must not be used after this, so the remaining checks go through the audio
  // system and the notes.
  w.world.destroy(&fast->gameObject());
  w.world.step();
  EXPECT_EQ(w.audio().attachedCount(), 0u);
  EXPECT_EQ(w.notes.seen.back().action, SoundAction::Stop);
}

}  // namespace
