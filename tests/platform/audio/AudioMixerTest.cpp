/*
 * Checks named mixers on their own, as shared through holder components in a world, and as
 * registered for content. A mixer is made from name and value pairs, and those names are the only
 * ones that can be set afterwards. Holders reach a mixer by name through the world's AudioSystem,
 * which also tells observers about changes, so two holders with the same name act on the same
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerHolder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/content/Registry.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Writes each change as "Mixer.Parameter=value". The value is cut to an integer to keep the text
// short, so tests should use whole numbers: 5.9 would read as 5.
struct MixerNotes : AudioObserver {
  std::vector<std::string> seen;
  void mixerChanged(const AudioMixer& m, const std::string& p, float v) override {
    seen.push_back(m.name() + "." + p + "=" + std::to_string(static_cast<int>(v)));
  }
};

// The returned holder belongs to the world's object. The assembly closes on return, so the holder
// can be used at once.
AudioMixerHolder* addHolder(World& world, const char* object, const char* mixer, float music) {
  // Held as a scene build is, so the fields are in place before the holder's hooks run.
  World::Assembly assembly(world);
  auto* h = world.createObject(object)->addComponent<AudioMixerHolder>();
  h->mixerName = mixer;
  h->exposedParameters = {{"Music", music}, {"BG_Sound", 0.0f}};
  return h;
}

TEST(AudioMixer, ExposedParametersOnlyAndFiniteValues) {
  AudioMixer m("Main", {{"Music", -3.0f}, {"BG_Sound", 0.0f}, {"Music", 9.0f}});
  EXPECT_EQ(m.parameters().size(), 2u);  // the repeated name is dropped
  EXPECT_TRUE(m.setFloat("Music", -20.0f));
  EXPECT_EQ(m.getFloat("Music"), -20.0f);
  EXPECT_FALSE(m.setFloat("Volume", 1.0f));
  EXPECT_EQ(m.getFloat("Volume"), std::nullopt);
  EXPECT_FALSE(m.setFloat("BG_Sound", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(m.getFloat("BG_Sound"), 0.0f);
  // Clearing drops the set value and brings back the starting one. That is -3, not 9, so the first
  // of the two Music entries is the one kept. The rejected NaN above likewise left BG_Sound at 0.
  EXPECT_TRUE(m.clearFloat("Music"));
  EXPECT_EQ(m.getFloat("Music"), -3.0f);
  EXPECT_FALSE(m.clearFloat("Volume"));
}

TEST(AudioMixer, HoldersNamingOneMixerShareItAndObserversHearChanges) {
  World world;
  MixerNotes notes;
  world.system<AudioSystem>().addObserver(&notes);
  AudioMixerHolder* first = addHolder(world, "menuMixer", "Main", 1.0f);
  ASSERT_TRUE(first->setFloat("Music", 5.0f));
  // A later scene's holder with other starting values joins the mixer as it is.
  AudioMixerHolder* second = addHolder(world, "gameMixer", "Main", 2.0f);
  EXPECT_EQ(&first->mixer(), &second->mixer());
  EXPECT_EQ(second->getFloat("Music"), 5.0f);
  EXPECT_EQ(world.system<AudioSystem>().findMixer("Main"), &first->mixer());
  EXPECT_EQ(world.system<AudioSystem>().findMixer("Other"), nullptr);
  // Only the explicit setFloat is reported. Neither creating the mixer nor the second holder
  // joining with its 2.0 counts as a change.
  EXPECT_EQ(notes.seen, std::vector<std::string>{"Main.Music=5"});
  // The observer is registered by address and is destroyed before the world, so it is taken out
  // while both still exist.
  world.system<AudioSystem>().removeObserver(&notes);
}

TEST(AudioRegistration, ContentNamesAndOperations) {
  Registry registry;
  register_audio(registry);
  const ComponentType* source = registry.find("AudioSource");
  ASSERT_NE(source, nullptr);
  for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute",
                        "ignoreListenerVolume", "ignoreListenerPause"})
    EXPECT_NE(source->field(f), nullptr) << f;
  for (const char* op : {"play", "stop", "pause", "unPause"})
    EXPECT_NE(source->op(op), nullptr) << op;
  const ComponentType* holder = registry.find("AudioMixerHolder");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->field("exposedParameters"), nullptr);
  // The list's element type must be a record, so that content can write each parameter as a name
  // with its value.
  EXPECT_EQ(holder->field("exposedParameters")->type->element->kind, FieldKind::Record);
}

}  // namespace
