// The look a gameplay scene starts with: fog, sky, the environment variant and its
// music, and the camera's fog pass.

#include "EffectsStage.h"

#include "audio/SoundsManager.h"
#include "effects/environment/FogShader.h"

#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

#include <optional>

namespace {

using namespace effects_test;

// Checks how environment components turn scene content into render settings, active objects, music
// and a camera pass. Each test joins these shared assets with its own objects, builds the scene in
// a fresh Stage, steps the world and reads the outcome from the render system, the objects or the
// log. Preferences have to be stored before the build, because a track may already play on awake.
// The sound manager is reached through a static instance that outlives a Stage, so the test that
// makes one resets it.
constexpr const char* kAssets = R"("assets": {
    "clips": [{"name": "Ride", "length": 60}, {"name": "Sand", "length": 60}],
    "materials": [{"name": "DuskSky"}, {"name": "FogPass"}]})";

// Scene text for one FogController. The name in which goes inside quotes, but variants is pasted
// as it stands and so must be a whole JSON array. The four variant objects exist whatever that
// array lists, and only Desert starts active, which lets a test tell "switched on" from "left
// alone".
std::string environment(const char* which, const char* variants) {
  return std::string("{") + kAssets + R"(, "objects": [
    {"id": "music", "name": "Music", "components": [{"type": "AudioSource", "clip": "Ride", "loop": true}]},
    {"name": "Environment", "components": [{"type": "FogController", "BGM": "#music", "SuggestedBgm": "Sand",
      "fogStartDistance": 12, "fogEndDistance": 90, "fogColor": [0.8, 0.7, 0.5, 1], "environment": ")" +
         which + R"(", "Env_": )" + variants + R"(}]},
    {"id": "city", "name": "City", "active": false}, {"id": "desert", "name": "Desert", "active": true},
    {"id": "subway", "name": "Subway", "active": false}, {"id": "beach", "name": "Beach", "active": false}]})";
}

// The order matters to the tests only in that Beach comes last, so a shorter list can leave it
// out.
constexpr const char* kAllFour = R"(["#city", "#desert", "#subway", "#beach"])";

TEST(FogController, SetsLinearFogShowsItsVariantAndLeavesTheOthersAsTheSceneHasThem) {
  Stage s;
  ASSERT_TRUE(s.build(environment("Subway", kAllFour)));
  s.world.step();
  const RenderSettings& fog = s.world.system<RenderSystem>().settings();
  EXPECT_EQ(fog.fogMode, FogMode::Linear);
  EXPECT_EQ(fog.fogStartDistance, 12.0f);
  EXPECT_EQ(fog.fogEndDistance, 90.0f);
  EXPECT_EQ(fog.fogColor, (Color{0.8f, 0.7f, 0.5f, 1.0f}));
  EXPECT_FALSE(fog.fog) << "fog itself stays as the scene set it";
  EXPECT_TRUE(s.at("Subway").activeSelf());
  EXPECT_TRUE(s.at("Desert").activeSelf()) << "a variant the scene left on stays on";
  EXPECT_FALSE(s.at("City").activeSelf());
  EXPECT_FALSE(s.at("Beach").activeSelf());
  // The whole list is compared, so one more render change, or the same four in another order,
  // fails the test. The variant's activation is not among the render entries.
  EXPECT_EQ(s.entries(timeline_kind::render),
            (std::vector<std::string>{"fogMode = Linear", "fogColor = (0.80, 0.70, 0.50, 1.00)", "fogStartDistance = 12.0",
                                      "fogEndDistance = 90.0"}));
}

TEST(FogController, TheMusicSettingPlaysStopsOrLeavesTheEnvironmentsTrack) {
  struct Case {
    // An empty optional means that the key is never written, which is a different case from a
    // stored 0.
    std::optional<int> music;
    bool playing;
  };
  // Any other value neither plays nor stops; the new track has ended what played before.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{std::nullopt, false}, Case{2, false}}) {
    SCOPED_TRACE(c.music ? std::to_string(*c.music) : "no key");
    Stage s;
    // Stored ahead of the build, so the value is there for whatever the scene does on waking.
    if (c.music) s.world.system<PrefsService>().store().setInt("Music", *c.music);
    ASSERT_TRUE(s.build(environment("City", kAllFour)));  // the track plays on awake
    s.world.step();
    auto& music = s.component<AudioSource>("Music");
    ASSERT_NE(music.clip, nullptr);
    // The clip is swapped from Ride to Sand in all four cases, also where nothing plays
    // afterwards; the setting decides only about playing.
    EXPECT_EQ(music.clip->name, "Sand");
    EXPECT_EQ(music.isPlaying(), c.playing);
  }
}

// The controller here names no BGM, so the clip has to reach the manager's GamePlayMusic source.
// That source has playOnAwake off, so it cannot be playing merely because the scene was built.
TEST(FogController, WithoutATrackOfItsOwnTheLastingSoundManagersGameplayTrackPlaysItsMusic) {
  // As in a scene reached through the menus: its own manager, and BGM with it, is gone.
  Stage s;
  s.world.system<PrefsService>().store().setInt("Music", 1);
  ASSERT_TRUE(s.build(std::string("{") + kAssets + R"(, "objects": [
    {"id": "sounds", "name": "Sounds", "components": [{"type": "SoundsManager", "GamePlayMusic": "#ride"}], "children": [
      {"id": "ride", "name": "Ride", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": "Ride", "loop": true}]}]},
    {"name": "Environment", "components": [{"type": "FogController", "SuggestedBgm": "Sand", "Env_": ["#city"]}]},
    {"id": "city", "name": "City", "active": false}]})"));
  s.world.step();
  auto& ride = s.component<AudioSource>("Sounds/Ride");
  ASSERT_NE(ride.clip, nullptr);
  EXPECT_EQ(ride.clip->name, "Sand");
  EXPECT_TRUE(ride.isPlaying());
  // The instance is static and would otherwise carry this scene's manager into the next test.
  game::SoundsManager::instance.reset();
}

TEST(FogController, AnEnvironmentWithoutItsVariantSwitchesNoneOnAndSaysSo) {
  Stage s;
  // The Beach object is in the scene, but the list ends after City and Desert, so the chosen
  // variant has no entry among the two.
  ASSERT_TRUE(s.build(environment("Beach", R"(["#city", "#desert"])")));
  s.world.step();
  EXPECT_FALSE(s.at("Beach").activeSelf());
  EXPECT_EQ(s.logLines("no variant for Beach among its 2"), 1u);
  EXPECT_EQ(s.world.system<RenderSystem>().settings().fogEndDistance, 90.0f) << "the rest still happens";
}

TEST(AutoClimate, SetsTheSkyAndFogOnlyWhenAskedFor) {
  for (bool fogOn : {true, false}) {
    SCOPED_TRACE(fogOn);
    // A new Stage for each pass keeps the fog of the first from showing up in the second.
    Stage s;
    ASSERT_TRUE(s.build(std::string("{") + kAssets + R"(, "objects": [{"name": "Climate", "components": [
        {"type": "AutoClimate", "SkyBox": "DuskSky", "Fog": )" + (fogOn ? "true" : "false") +
                        R"(, "FogClr": [0.3, 0.3, 0.4, 1], "FogValue": 0.02}]}]})"));
    s.world.step();
    const RenderSettings& r = s.world.system<RenderSystem>().settings();
    ASSERT_NE(r.skybox, nullptr);
    EXPECT_EQ(r.skybox->name, "DuskSky");
    EXPECT_EQ(r.fog, fogOn);
    // With Fog off the density of 0.02 in the content must not be applied, so the value is
    // compared with that of a default RenderSettings.
    EXPECT_EQ(r.fogDensity, fogOn ? 0.02f : RenderSettings{}.fogDensity);
  }
}

TEST(FogShader, TheCameraRendersDepthAndDrawsThroughThePassWhileTheComponentIsOn) {
  Stage s;
  ASSERT_TRUE(s.build(std::string("{") + kAssets + R"(, "objects": [{"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera"}, {"type": "FogShader", "_mat": "FogPass", "_fogColor": [0.6, 0.6, 0.7, 1]}]}]})"));
  s.world.step();
  auto& cam = s.component<Camera>("Cam");
  EXPECT_EQ(cam.depthTextureMode, DepthTextureMode::Depth);
  ASSERT_NE(cam.fullScreenPass, nullptr);
  EXPECT_EQ(materials::getColor(*cam.fullScreenPass, "_FogColor"), (Color{0.6f, 0.6f, 0.7f, 1.0f}));
  // The pass comes off and goes back on within setEnabled itself: no frame is stepped between
  // these calls and their checks.
  s.component<game::FogShader>("Cam").setEnabled(false);
  EXPECT_EQ(cam.fullScreenPass, nullptr);
  s.component<game::FogShader>("Cam").setEnabled(true);
  EXPECT_NE(cam.fullScreenPass, nullptr);

  Stage bare;
  ASSERT_TRUE(bare.build(std::string("{") + kAssets + R"(, "objects": [{"name": "NoCam", "components": [
      {"type": "FogShader", "_mat": "FogPass"}]}]})"));
  // Three frames, yet one line is expected below: the missing camera is reported once, not every
  // frame.
  bare.world.runFrames(3);
  EXPECT_EQ(bare.logLines("FogShader on 'NoCam': no camera on the object; no fog pass"), 1u);
}

}  // namespace
