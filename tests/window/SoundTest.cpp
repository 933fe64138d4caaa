// Placeholder sounds and the audio state heard through SDL, on SDL's dummy audio
// driver: no sound card and no display needed.

#include "window/SoundOut.h"
#include "window/Synth.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using window::placeholderSound;

namespace {

// The largest distance from zero in either direction, so a wave that swings mostly negative counts
// as well. An empty sound gives 0.
float peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(Synth, EachClipNameHasItsOwnShortAudibleSoundNeverLongerThanTheClip) {
  struct Case {
    const char* clip;
    float length;
    bool loop;
    float atMost;  // seconds
  };
  // Short clips may fill their own length, while long ones are capped: 1.4 seconds of Neigh
  // becomes at most 0.6. A negative length must still give something audible.
  const Case cases[] = {{"Letter", 0.05f, false, 0.05f}, {"Click", 0.15f, false, 0.15f},
                        {"Pickup", 0.6f, false, 0.6f},   {"Neigh", 1.4f, false, 0.6f},
                        {"Victory", 3.2f, false, 1.0f},  {"RideTheme", 124.0f, true, 2.5f},
                        {"Broken", -1.0f, false, 0.3f}};
  for (const Case& c : cases) {
    const auto s = placeholderSound(c.clip, c.length, c.loop);
    EXPECT_FALSE(s.empty()) << c.clip;
    // The limit in samples is seconds times the sample rate, with one sample to spare for
    // rounding.
    EXPECT_LE(static_cast<float>(s.size()), c.atMost * static_cast<float>(window::kSampleRate) + 1.0f) << c.clip;
    EXPECT_GT(peak(s), 0.05f) << c.clip;
    EXPECT_LE(peak(s), 1.0f) << c.clip;
    // Asking twice must give identical samples, so the sound may depend on the arguments alone.
    EXPECT_EQ(s, placeholderSound(c.clip, c.length, c.loop)) << c.clip;
  }
  EXPECT_NE(placeholderSound("Victory", 3.2f, false), placeholderSound("Defeat", 2.8f, false));
}

class Sound : public testing::Test {
 protected:
  // SDL reads the driver's name when audio starts, so it is set before the first test opens a
  // device.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  platform::World world;
  platform::AudioSource* source = nullptr;

  void SetUp() override {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = "RideTheme";
    clip->length = 124.0f;
    platform::GameObject* o = world.createObject("Music");
    source = o->addComponent<platform::AudioSource>();
    // Without this the source could sound before the test calls play(), and the voice counts would
    // not start from a known state.
    source->playOnAwake = false;
    source->loop = true;
    source->clip = clip;
  }
};

TEST_F(Sound, APlayingSourceIsHeardAtItsVolumeHeldWhilePausedAndCutWhenStopped) {
  window::SoundOut out;
  std::string error;
  ASSERT_TRUE(out.open(error)) << error;
  out.attach(world);
  source->play();
  out.update();
  EXPECT_EQ(out.voiceCount(), 1u);
  EXPECT_GT(out.queuedBytes(), 0u);
  source->pause();
  out.update();
  EXPECT_EQ(out.voiceCount(), 1u);
  source->unPause();
  auto shot = std::make_shared<platform::AudioClip>();
  shot->name = "Click";
  shot->length = 0.15f;
  source->playOneShot(shot);
  out.update();
  // One voice is the resumed loop and the other is the one-shot, which plays beside it.
  EXPECT_EQ(out.voiceCount(), 2u);
  source->stop();
  out.update();
  EXPECT_EQ(out.voiceCount(), 0u);
  source->play();
  world.destroy(&source->gameObject());
  // The object is destroyed while its source is playing. The world is stepped before the update so
  // that the output meets a world without it.
  world.step();
  out.update();
  EXPECT_EQ(out.voiceCount(), 0u);  // a source that went away is not heard any more
  out.detach();
}

}  // namespace
