// Fades, blinkers and material effects on renderers, lights and widgets.

#include "EffectsStage.h"

#include "effects/materials/ColorBlinker.h"
#include "effects/materials/Emission.h"
#include "effects/materials/SetAlpha.h"

#include "platform/content/Validate.h"
#include "platform/render/Light.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

using namespace effects_test;

// Checks components that change materials, lights and widgets over time. Small builders make the
// scene text, a Stage runs it at 0.02 s a frame, and the tests compare colours, recorded material
// entries and log lines after a counted number of frames. The expected numbers follow from that
// frame length, so a change to the Stage's delta shifts most of them. One test also writes its
// scene to a temporary directory to see what content validation says about it.
constexpr const char* kAssets = R"("assets": {
    "textures": [{"name": "Oak"}, {"name": "Pine"}, {"name": "Birch"}],
    "materials": [{"name": "Skin", "color": [0.2, 0.4, 0.6, 1]}, {"name": "Plain"}]})";

// Scene text for a fading model. The children are pasted raw into the array and may be empty. Cape
// stands outside Ghost and is reached only through customMeshes, so it shows the extra meshes
// being treated apart from the model's own parts.
std::string ghost(const char* fadeType, float offset, const char* children) {
  return std::string("{") + kAssets + R"(, "objects": [
    {"name": "Ghost", "components": [{"type": "SetAlpha", "fadeType": ")" + fadeType +
         R"(", "skinType": "MeshRenderer", "extraMeshes": "HaveExtraMeshes", "customMeshes": [{"CustomMesh": "#cape"}],
       "Color_RunTime": [1, 1, 1, 1], "Offset": )" + std::to_string(offset) + R"(}],
     "children": [)" + children + R"(]},
    {"id": "cape", "name": "Cape", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Skin", "Plain"]}]}]})";
}

// The regular shape of a model: each child carries exactly one renderer. Head has a second
// material to show what happens to the ones after the first.
constexpr const char* kTwoParts = R"(
    {"name": "Body", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Skin"]}]},
    {"name": "Head", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Skin", "Plain"]}]})";

TEST(SetAlpha, AFadeInRisesBy0004AFrameAt50FpsAndIsDoneAfterAbout250Frames) {
  Stage s;
  ASSERT_TRUE(s.build(ghost("FadeIn", 0.0f, kTwoParts)));
  auto& fade = s.component<game::SetAlpha>("Ghost");
  s.world.runFrames(1);
  EXPECT_NEAR(fade.Offset, 0.004f, kEps);
  s.world.runFrames(248);
  // 1 + 248 frames make 249 x 0.004 = 0.996, one step short of full.
  EXPECT_LT(fade.Offset, 1.0f);
  // The 250th step should reach 1, but summed floats may fall a little short, so three frames are
  // run instead of one.
  s.world.runFrames(3);
  EXPECT_GE(fade.Offset, 1.0f);
  // If the fade went on, these 200 frames would add another 0.8.
  s.world.runFrames(200);
  EXPECT_LT(fade.Offset, 1.004f + kEps) << "stays where it got, at most one step over";

  for (const char* part : {"Ghost/Body", "Ghost/Head", "Cape"})
    EXPECT_NEAR(s.colour(part).a, fade.Offset, kEps) << part;
  EXPECT_NEAR(s.colour("Ghost/Head", 1).a, 1.0f, kEps) << "only the first material of a part fades";
  EXPECT_NEAR(s.colour("Cape", 1).a, fade.Offset, kEps) << "every material of an extra mesh fades";
  EXPECT_EQ(s.colour("Ghost/Body").r, 1.0f) << "the run-time colour replaces the material's";
  // The content gives only the mesh; its list of materials is filled at run time, here with Cape's
  // Skin and Plain.
  EXPECT_EQ(s.component<game::SetAlpha>("Ghost").customMeshes[0].CustomMeshMaterials.size(), 2u);

  // Each part's fade is two lines: where it started and where it ended.
  const auto body = s.entries(timeline_kind::material, "Ghost/Body [0] _Color");
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0], "Ghost/Body [0] _Color = (1.00, 1.00, 1.00, 0.00)");
  // The end may be as high as 1.004, which two decimals still print as 1.00.
  EXPECT_EQ(body[1], "Ghost/Body [0] _Color = (1.00, 1.00, 1.00, 1.00)");
  EXPECT_EQ(s.logLines("SetAlpha"), 0u);
}

TEST(SetAlpha, AFadeOutFallsToZeroAndAModelBuiltOtherwiseFadesWhatItHasWithOneLine) {
  struct Case {
    const char* children;
    std::vector<const char*> faded;
    // Expected number of log lines about renderers that do not sit one on each child.
    std::size_t lines;
  };
  // A regular model, an irregular one and one with no children. The last fades nothing of its own
  // and gives no line, so an empty model is not treated as an irregular one.
  const Case cases[] = {
      {kTwoParts, {"Ghost/Body", "Ghost/Head"}, 0},
      // A part without a renderer, one with two below it: five renderers, no order to keep.
      {R"({"name": "Empty"},
          {"name": "Arm", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Skin"]}],
           "children": [{"name": "Hand", "components": [{"type": "MeshRenderer", "sharedMaterials": ["Skin"]}]}]})",
       {"Ghost/Arm", "Ghost/Arm/Hand"},
       1},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    Stage s;
    ASSERT_TRUE(s.build(ghost("FadeOut", 1.0f, c.children)));
    // From 1 to 0 at 0.004 a frame takes 250 frames or 5 s; 5.2 s leaves ten frames to spare.
    s.world.run(5.2);
    EXPECT_LE(s.component<game::SetAlpha>("Ghost").Offset, 0.0f);
    for (const char* part : c.faded) EXPECT_LE(s.colour(part).a, 0.0f) << part;
    // One colour is kept for each renderer of the model itself, so 2, 2 and 0; Cape's renderer is
    // not counted here.
    EXPECT_EQ(s.component<game::SetAlpha>("Ghost").MeshRendererColor.size(), c.faded.size());
    EXPECT_EQ(s.logLines("do not sit one on each"), c.lines);
  }
}

// Scene text for one blinker. Its line breaks matter: the validation test below expects a finding
// at an exact line and column of this text.
std::string blinker(float duration) {
  return std::string("{") + kAssets + R"(, "objects": [{"name": "Marker", "components": [
      {"type": "MeshRenderer", "sharedMaterials": ["Skin"]},
      {"type": "ColorBlinker", "FadeDuration": )" + std::to_string(duration) +
         R"(, "Color1": [0, 0, 0, 1], "Color2": [1, 0.5, 0, 1]}]}]})";
}

TEST(ColorBlinker, EachLegTakesFadeDurationHalfwayAtHalfAndTheColoursSwapAtTheEnd) {
  Stage s;
  ASSERT_TRUE(s.build(blinker(1.0f)));
  s.world.runFrames(25);  // 0.5 s
  Color c = s.colour("Marker");
  // Halfway from (0, 0, 0) to (1, 0.5, 0) is (0.5, 0.25, 0).
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.g, 0.25f, 0.01f);
  s.world.runFrames(25);  // 1.0 s: the end colour, and the legs swap
  c = s.colour("Marker");
  EXPECT_NEAR(c.r, 1.0f, 0.01f);
  auto& b = s.component<game::ColorBlinker>("Marker");
  // After the swap the leg starts from Color2, with red 1, and ends at Color1, with red 0.
  EXPECT_NEAR(b.startColor.r, 1.0f, kEps);
  EXPECT_NEAR(b.endColor.r, 0.0f, kEps);
  s.world.runFrames(25);  // halfway back
  // Red moves by 1/50 = 0.02 a frame, so this tolerance allows the way back to be one frame off.
  EXPECT_NEAR(s.colour("Marker").r, 0.5f, 0.03f);
}

TEST(ColorBlinker, ALegOfNoLengthEndsAtOnceEveryFrameAndContentIsWarned) {
  Stage s;
  ASSERT_TRUE(s.build(blinker(0.0f)));
  std::vector<float> reds;
  for (int i = 0; i < 4; ++i) {
    s.world.step();
    reds.push_back(s.colour("Marker").r);
  }
  // Each frame completes a leg and swaps the colours, so red jumps between the two ends and is
  // never in between.
  EXPECT_EQ(reds, (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));

  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("hg-blinker-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  // The validator is given the directory, so the scene has to be named in the catalogue. Both
  // streams are temporaries that close at the end of their statement, which puts the text on disk
  // before validate reads it.
  std::ofstream(dir / "catalogue.json") << R"({"scenes": [{"name": "S", "file": "scenes/S.json"}]})";
  std::ofstream(dir / "scenes/S.json") << blinker(-1.0f);
  std::vector<std::string> lines;
  for (const Finding& f : validate(dir, game_test::gameRegistry()))
    if (f.toString().find("ColorBlinker") != std::string::npos) lines.push_back(f.toString());
  std::filesystem::remove_all(dir);
  // Exactly one finding is expected. Position 5:48 is where the value of FadeDuration starts: the
  // assets take up three lines, the renderer the fourth and the blinker the fifth.
  EXPECT_EQ(lines, std::vector<std::string>{"warning: scenes/S.json:5:48: /objects/0/components/1/FadeDuration (Marker): "
                                     "ColorBlinker.FadeDuration: is not above 0: "
                                            "the colour jumps between Color1 and Color2 every frame"});
}

TEST(flasher, ATriangleWaveDrivesTheLightTheGroupAndTheText) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [{"name": "Warning", "components": [
      {"type": "Light", "intensity": 3}, {"type": "CanvasGroup"}, {"type": "Text", "text": "!"},
      {"type": "flasher", "speed": 1, "col1": [1, 0, 0, 1], "col2": [1, 1, 0, 1]}]}]})"));
  // Frame number and wave value. At speed 1 the wave rises for a second and falls for a second: 50
  // frames are 1 s and the top, 75 are 1.5 s and half, 100 are 2 s and zero, 150 are 3 s and the
  // top again.
  const std::pair<int, float> samples[] = {{50, 1.0f}, {75, 0.5f}, {100, 0.0f}, {150, 1.0f}};
  int frame = 0;
  for (const auto& [at, p] : samples) {
    // Samples are counted from the start, so only the difference is run: 50, 25, 25 and 50 frames.
    s.world.runFrames(at - frame);
    frame = at;
    SCOPED_TRACE(at);
    // The light swings between 0 and 5 whatever the content says; the intensity of 3 plays no
    // part.
    EXPECT_NEAR(s.component<Light>("Warning").intensity, 5.0f * p, 0.01f);
    // The group never fades out fully: its alpha runs from 0.4 to 1.
    EXPECT_NEAR(s.component<CanvasGroup>("Warning").alpha, 0.4f + 0.6f * p, 0.01f);
    // Green is 0 in col1 and 1 in col2, so it equals the wave value; red is 1 in both and would
    // show nothing.
    EXPECT_NEAR(s.component<Text>("Warning").color.g, p, 0.01f);
  }
}

// The meshType has to agree with the renderer: Mesh for a MeshRenderer, skinMesh for the skinned
// one.
std::string glowing(const char* type, int materialNum) {
  return std::string("{") + kAssets + R"(, "objects": [{"name": "Pickup", "components": [
      {"type": ")" + type + R"(", "sharedMaterials": ["Skin", "Plain"]},
      {"type": "Emission", "meshType": ")" + (std::string(type) == "MeshRenderer" ? "Mesh" : "skinMesh") +
         R"(", "MaterialNum": )" + std::to_string(materialNum) + "}]}]}";
}

TEST(Emission, CallsOnceASecondFromOneSecondOnAndAtGameTimes123GlowsWhiteBlackWhite) {
  for (const char* type : {"MeshRenderer", "SkinnedMeshRenderer"}) {
    SCOPED_TRACE(type);
    Stage s;
    ASSERT_TRUE(s.build(glowing(type, 1)));
    s.world.run(0.98);
    // A red of -1 is what colour() returns for a property the material does not have, so it means
    // that nothing has written the emission yet.
    EXPECT_EQ(s.colour("Pickup", 1, "_EmissionColor").r, -1.0f) << "nothing before the first call";
    s.world.run(0.1);
    EXPECT_NE(s.colour("Pickup", 1, "_EmissionColor").r, -1.0f);
    EXPECT_EQ(s.colour("Pickup", 0, "_EmissionColor").r, -1.0f) << "the other material is left alone";

    auto& glow = s.component<game::Emission>("Pickup");
    std::vector<float> seen;
    for (int frames : {50, 100, 150}) {  // game time 1, 2, 3 from the start
      while (s.world.time().frameCount < static_cast<std::uint64_t>(frames)) s.world.step();
      if (std::string(type) == "MeshRenderer") glow.OnMeshEmission();
      else glow.OnSkinEmission();
      // Rounded to thousandths so that the values can be compared exactly as a list.
      seen.push_back(std::round(s.colour("Pickup", 1, "_EmissionColor").r * 1000.0f) / 1000.0f);
    }
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f, 1.0f}));
  }
}

TEST(Emission, AMaterialNumberOutsideTheRendererSkipsWithOneLine) {
  Stage s;
  // The renderer has materials 0 and 1, so 2 is the first number past the end.
  ASSERT_TRUE(s.build(glowing("MeshRenderer", 2)));
  // Long enough for the calls at 1, 2 and 3 s, which together must log a single line.
  s.world.run(3.5);
  EXPECT_EQ(s.logLines("Emission on 'Pickup': material 2 is not among the renderer's 2"), 1u);
  EXPECT_TRUE(s.entries(timeline_kind::material).empty());
}

TEST(OffsetMaterial, TheTextureScrolls000025APhysicsStep) {
  Stage s;
  ASSERT_TRUE(s.build(std::string("{") + kAssets + R"(, "objects": [{"name": "River", "components": [
      {"type": "MeshRenderer", "sharedMaterials": ["Skin"]}, {"type": "OffsetMaterial"}]}]})"));
  s.world.runFrames(100);
  Material* m = s.component<Renderer>("River").materialAt(0);
  // One physics step a frame makes 100 steps of 0.00025 = 0.025.
  EXPECT_NEAR(m->mainTextureOffset.x, 0.025f, 1e-5f);
  EXPECT_EQ(m->mainTextureOffset.y, 0.0f);
  EXPECT_EQ(s.entries(timeline_kind::material).size(), 1u) << "a scroll that goes on shows where it started";
}

TEST(RandomTexture, PicksOneOfTheTexturesAndAnEmptyListOrAnUnsetEntryChangesNothing) {
  std::set<std::string> picked;
  // Forty fixed seeds keep the outcome repeatable while giving each of the three textures ample
  // chance to come up.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Stage s;
    // Seeded before the build, so that a pick made at any point of the scene's start uses this
    // seed.
    s.world.random().setSeed(seed);
    ASSERT_TRUE(s.build(std::string("{") + kAssets + R"(, "objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "sharedMaterials": ["Skin"]}, {"type": "RandomTexture", "textures": ["Oak", "Pine", "Birch"]}]}]})"));
    s.world.step();
    Material* m = s.component<Renderer>("Crate").materialAt(0);
    ASSERT_NE(m->mainTexture, nullptr);
    picked.insert(m->mainTexture->name);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Birch", "Oak", "Pine"}));

  for (const char* list : {"[]", "[null]"}) {
    SCOPED_TRACE(list);
    Stage s;
    ASSERT_TRUE(s.build(std::string("{") + kAssets + R"(, "objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "sharedMaterials": ["Skin"]}, {"type": "RandomTexture", "textures": )" + list + "}]}]}"));
    s.world.step();
    // Skin has no texture of its own, so null here means that the material was left as it was.
    EXPECT_EQ(s.component<Renderer>("Crate").materialAt(0)->mainTexture, nullptr);
  }
}

}  // namespace
