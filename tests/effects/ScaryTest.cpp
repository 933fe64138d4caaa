// Fright zones along a ghost's way, a sound of its own for what is tagged so, and effects
// dropped where the scene says.

#include "EffectsStage.h"

#include "effects/scary/EffectsContainer.h"
#include "effects/scary/ScaryFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"

#include <set>

namespace {

using namespace effects_test;

// The rider carries the fright; haunted zones (tagged "Ghoost") lie at z=10 and z=20 and a
// creaking door (tagged "ScarySFX") at z=30. The container holds three effects.
std::string zones(const char* fxList = nullptr, const char* container = "\"#box\"") {
  // Each default entry names one object for both its effect and its sound, since every Fx object
  // below carries a ParticleSystem and an AudioSource. fxList goes into the scene as it stands, so
  // it must be a complete JSON list.
  const std::string list = fxList ? fxList : R"([{"FX": "#fx0", "audioSource": "#fx0"}, {"FX": "#fx1", "audioSource": "#fx1"},
                                                {"FX": "#fx2", "audioSource": "#fx2"}])";
  // The box is 2 long and centred on z, so ZoneA covers z from 9 to 11. The text in `more` lands
  // inside the component list right after the collider and therefore has to begin with its own
  // comma, as the door's sound does.
  auto zone = [](const char* name, const char* tag, int z, const char* more) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, )" +
           std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]})" +
           more + "]}";
  };
  // Entries refer to an effect by its id ("#fx0"), while the tests find it by its path
  // ("Box/Fx0"). With playOnAwake off on both components, a play counted later was started by the
  // script and not by the scene.
  auto fx = [](int i) {
    const std::string n = std::to_string(i);
    return R"({"id": "fx)" + n + R"(", "name": "Fx)" + n + R"(", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 1},
        {"type": "AudioSource", "playOnAwake": false, "clip": "Boo"}]})";
  };
  // The container text is inserted raw, which is why its default carries its own quotes: a caller
  // can pass null without them. The rider starts at z=-50, well clear of the zones.
  return R"({"assets": {"clips": [{"name": "Boo", "length": 1}, {"name": "Creak", "length": 1}]}, "objects": [)" +
         zone("ZoneA", "Ghoost", 10, "") + ", " + zone("ZoneB", "Ghoost", 20, "") + ", " +
         zone("Door", "ScarySFX", 30, R"(, {"type": "AudioSource", "playOnAwake": false, "clip": "Creak"})") + R"(,
    {"id": "box", "name": "Box", "children": [)" + fx(0) + ", " + fx(1) + ", " + fx(2) + R"(]},
    {"name": "Rider", "position": [0, 0, -50], "components": [{"type": "SphereCollider", "radius": 0.3, "moving": true},
      {"type": "ScaryFX", "FxContainer": )" + container + R"(, "fx_class": )" + list + "}]}]}";
}

struct Haunt {
  Stage s;
  // EXPECT and not ASSERT, because a fatal assertion returns from the function and a constructor
  // cannot hold one.
  explicit Haunt(const std::string& scene = zones()) { EXPECT_TRUE(s.build(scene)); }
  // One pass costs two steps of world time: one with the rider inside the zone, one with it back
  // at z=-50. Zones in between are not touched, because the position is set directly.
  void passThrough(int z) {
    GameObject& o = s.at("Rider");
    o.transform().setPosition(Vec3(0, 0, static_cast<float>(z)));
    s.world.step();
    o.transform().setPosition(Vec3(0, 0, -50));
    // This step lets the world see the rider outside. Without it a second pass through the same
    // zone would be one long stay and not a new entry.
    s.world.step();
  }
  // t is a time on the world clock, not a duration, and a t already reached makes no step. The
  // small tolerance keeps rounding in the summed step times from adding one step too many.
  void until(double t) {
    while (s.world.time().time < t - 1e-9) s.world.step();
  }
  // Sums the plays of the three effects because the draw is random: a test that only counts
  // frights need not know which one came up.
  int effects() {
    int n = 0;
    for (const char* fx : {"Box/Fx0", "Box/Fx1", "Box/Fx2"}) n += s.component<ParticleSystem>(fx).playCount();
    return n;
  }
  int vibrations() { return s.world.system<Device>().vibrationCount(); }
};

TEST(ScaryFX, ZonesPassed2sApartGiveOneEffectAnd5sApartTwo) {
  struct Case {
    double gap;
    int effects;
  };
  // The gap runs from the start of the first pass at 1.0. With 2.0 the second zone is entered just
  // after 3.0, while the first fright still locks, so the count stays 1; with 5.0 it is entered
  // just after 6.0 and counts.
  for (const Case c : {Case{2.0, 1}, Case{5.0, 2}, Case{6.5, 2}}) {
    SCOPED_TRACE(c.gap);
    Haunt h;
    h.until(1.0);
    h.passThrough(10);
    EXPECT_EQ(h.effects(), 1);
    // The rider is already back at z=-50 here, so the flag outlasts the stay in the zone.
    EXPECT_TRUE(h.s.component<game::ScaryFX>("Rider").Isplaying);
    h.until(1.0 + c.gap);
    h.passThrough(20);
    EXPECT_EQ(h.effects(), c.effects);
    // The phone vibrates once for an effect that plays, and an entry swallowed by the lockout
    // gives no vibration either.
    EXPECT_EQ(h.vibrations(), c.effects);
  }
}

TEST(ScaryFX, TheSameZoneEnteredAgainAfterTheLockoutPlaysAgain) {
  Haunt h;
  h.passThrough(10);
  h.passThrough(10);
  EXPECT_EQ(h.effects(), 1);
  // The first entry fell in the very first step, so 5.2 lies a little beyond a five second lockout
  // counted from there.
  h.until(5.2);
  EXPECT_FALSE(h.s.component<game::ScaryFX>("Rider").Isplaying);
  h.passThrough(10);
  EXPECT_EQ(h.effects(), 2);
}

TEST(ScaryFX, AZoneSwitchedOffDuringItsLockoutIsNotLockedForGood) {
  Haunt h;
  h.passThrough(10);
  h.until(2.0);
  // The component sits on the rider, so switching the rider off at 2.0 interrupts a lockout that
  // is still running. It stays off until 6.0, past the time at which the lockout would have ended.
  h.s.at("Rider").setActive(false);
  h.until(6.0);
  h.s.at("Rider").setActive(true);
  // Read with no step after switching on, so the flag has to be down by then and may not wait for
  // a later update.
  EXPECT_FALSE(h.s.component<game::ScaryFX>("Rider").Isplaying);
  h.passThrough(10);
  EXPECT_EQ(h.effects(), 2);
}

TEST(ScaryFX, TheDrawIsAmongTheEffectsThereAreAndEveryOneCanComeUp) {
  std::set<int> drawn;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Haunt h;
    // The seed has to be set before the pass, since the draw is made on entering the zone. Fixed
    // seeds make the thirty draws the same on every run.
    h.s.world.random().setSeed(seed);
    h.passThrough(10);
    const int n = h.s.component<game::ScaryFX>("Rider").RandomNum;
    drawn.insert(n);
    // RandomNum counts from 0 and entry n of the default list names Fxn, so the number drawn tells
    // which particle system and which sound must have started.
    ASSERT_EQ(h.s.component<ParticleSystem>(("Box/Fx" + std::to_string(n)).c_str()).playCount(), 1);
    ASSERT_EQ(h.s.component<AudioSource>(("Box/Fx" + std::to_string(n)).c_str()).isPlaying(), true);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

  // Fewer entries than children: only the entries can come up.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    // The box still has its three children, so a draw by child count could give 2. These entries
    // also name no audioSource, and the effect plays without one.
    Haunt h(zones(R"([{"FX": "#fx0"}, {"FX": "#fx1"}])"));
    h.s.world.random().setSeed(seed);
    h.passThrough(10);
    ASSERT_LT(h.s.component<game::ScaryFX>("Rider").RandomNum, 2);
    ASSERT_EQ(h.effects(), 1);
  }
}

TEST(ScaryFX, NothingToDrawFromOrAnEmptyEntryPlaysNothingAndLocksNothing) {
  // Three ways to have nothing to play: an empty list, an entry but no container, and three
  // entries that name no effect.
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "\"#box\""}, {R"([{"FX": "#fx0"}])", "null"}, {"[{}, {}, {}]", "\"#box\""}};
  for (const auto& [list, container] : cases) {
    SCOPED_TRACE(std::string(list) + " " + container);
    Haunt h(zones(list, container));
    h.passThrough(10);
    EXPECT_EQ(h.effects(), 0);
    EXPECT_EQ(h.vibrations(), 0);
    EXPECT_FALSE(h.s.component<game::ScaryFX>("Rider").Isplaying);
    // One entry into a zone gives one log line that names the rider's object.
    EXPECT_EQ(h.s.logLines("ScaryFX on 'Rider'"), 1u);
  }
}

TEST(ScaryFX, WhatIsTaggedScarySFXPlaysItsOwnSoundOnEveryEntry) {
  Haunt h;
  int plays = 0;
  for (int i = 0; i < 3; ++i) {
    h.passThrough(30);
    plays += h.s.component<AudioSource>("Door").isPlaying() ? 1 : 0;
    // Stopping the sound by hand makes the next isPlaying() prove a new start and not the rest of
    // the last one, as the clip is a second long.
    h.s.component<AudioSource>("Door").stop();
    if (i == 0) h.passThrough(10);  // a fright between: the door has no lockout
  }
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(h.effects(), 1);
}

TEST(EffectsContainer, DroppedFxCopiesTheTemplateAtThePlaceTheSceneGives) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [
      {"id": "fx", "name": "Effects", "components": [{"type": "EffectsContainer", "DropedEffect": "#puff"}]},
      {"name": "Drop", "components": [{"type": "Button", "onClick": [
        {"target": "#fx", "type": "EffectsContainer", "op": "DroppedFx", "arg": [[3, 0.5, -2], [0, 90, 0]]}]}]}],
    "templates": [{"id": "puff", "name": "Puff", "components": [{"type": "ParticleSystem", "loop": false}]}]})"));
  // The first step lets the container register itself as the instance checked next.
  s.world.step();
  ASSERT_EQ(game::EffectsContainer::instance.get(), &s.component<game::EffectsContainer>("Effects"));
  s.component<Button>("Drop").onClick.invoke();
  // The scene's objects hold no Puff, only its templates do, so the one found here is the copy
  // made by the click.
  GameObject* puff = s.world.find("Puff");
  ASSERT_NE(puff, nullptr);
  EXPECT_NEAR(math::distance(puff->transform().position(), Vec3(3, 0.5f, -2)), 0.0f, kEps);
  // The two triples of the button's argument are position and then rotation in degrees, so the 90
  // belongs to the y axis.
  EXPECT_NEAR(puff->transform().eulerAngles().y, 90.0f, 0.01f);
  EXPECT_EQ(s.entries(timeline_kind::particle), std::vector<std::string>{"Puff play"});

  s.component<game::EffectsContainer>("Effects").DropedEffect.reset();
  s.component<Button>("Drop").onClick.invoke();
  EXPECT_EQ(s.logLines("no dropped effect set; nothing dropped"), 1u);
  // The instance is static and outlives this test's stage, so it is cleared for the tests that
  // follow.
  game::EffectsContainer::instance.reset();
}

}  // namespace
