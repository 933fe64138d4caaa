// What the catalogue tells code about its scenes: kinds, modes, aliases and music, as
// written, as defaulted for catalogues that leave them out, and as read from a scene
// that holds a component marking gameplay scenes.

#include "TestSupport.h"

#include "platform/content/CataloguedScenes.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Validate.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// The order gives the modes used below: Warmup is 0 and plays mode 1, Race is 1 and plays mode 2,
// Final is 2 and plays mode 3.
HG_ENUM(Round, Warmup, Race, Final)

// Marks its scene as a gameplay scene of mode round + 1.
class Referee : public Behaviour {
 public:
  // Content that leaves out "round" gets Race, and so mode 2, as scenes/default.json relies on.
  Round round = Round::Race;
  static void reflect(Reflector<Referee>& r) { r.marksGameplayScene("round", 1).field("round", &Referee::round); }
};

// The registry is a function static, and the comma expression that initialises `once` fills it on
// the first call only, so later calls do not register the types again.
Registry& refereeRegistry() {
  static Registry r;
  static const bool once = (registerTypes(r), r.add<Referee>("Referee"), true);
  (void)once;
  return r;
}

TEST(CatalogueFacts, WrittenKeysAndTheDefaultsOfAnOlderCatalogue) {
  std::vector<Finding> findings;
  // Each entry leaves out a different set of keys, so that every row below tests another default.
  // Position counts as well: moving the first three entries would change their expected kinds.
  const Catalogue cat = parseCatalogue(R"({"scenes": [
    {"name": "Boot", "file": "s/boot.json"},
    {"name": "NoAds", "file": "s/noads.json"},
    {"name": "Hub", "file": "s/hub.json", "aliases": ["Home", "Start"]},
    {"name": "Pick", "file": "s/pick.json", "music": "keep", "persistentMusic": "gameplay"},
    {"name": "Ride", "file": "s/ride.json", "mode": 2},
    {"name": "Race", "file": "s/race.json", "kind": "gameplay", "mode": 1, "music": "menu"},
    {"name": "Credits", "file": "s/credits.json", "kind": "start-up"}
  ]})",
                                       findings);
  ASSERT_TRUE(findings.empty()) << joinLines(findings);
  struct Row {
    SceneKind kind;
    int mode;
    SceneMusic music, persistent;
  };
  // The rows follow the order of the catalogue's scenes and are compared by index, so an entry
  // added there needs its row here and a higher loop bound.
  const Row rows[] = {
      {SceneKind::StartUp, 0, SceneMusic::Keep, SceneMusic::Keep},        // scene 0: the start-up scene
      {SceneKind::StartUp, 0, SceneMusic::Keep, SceneMusic::Keep},        // scene 1: the no-adverts hand-over
      {SceneKind::Menu, 0, SceneMusic::Menu, SceneMusic::Menu},           // the first menu: the main menu
      {SceneKind::Menu, 0, SceneMusic::Keep, SceneMusic::Gameplay},       // as written
      {SceneKind::Gameplay, 2, SceneMusic::Gameplay, SceneMusic::Keep},   // a mode makes a gameplay scene
      {SceneKind::Gameplay, 1, SceneMusic::Menu, SceneMusic::Keep},
      {SceneKind::StartUp, 0, SceneMusic::Keep, SceneMusic::Keep},
  };
  for (int i = 0; i < 7; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(cat.kind(i), r.kind) << i;
    EXPECT_EQ(cat.mode(i), r.mode) << i;
    EXPECT_EQ(cat.music(i), r.music) << i;
    EXPECT_EQ(cat.persistentMusic(i), r.persistent) << i;
  }
  // Hub is the first scene of kind menu. Pick is a menu too, but comes later.
  EXPECT_EQ(cat.mainMenu(), 2);
  EXPECT_EQ(cat.sceneIndex("Start"), 2);
  EXPECT_EQ(cat.sceneIndex("Hub"), 2);
  // Lookup goes by mode and not by position: Race holds mode 1 at index 5, Ride holds mode 2 at
  // index 4. A mode nobody plays gives -1.
  EXPECT_EQ(cat.gameplayScene(1), 5);
  EXPECT_EQ(cat.gameplayScene(2), 4);
  EXPECT_EQ(cat.gameplayScene(3), -1);
  // Indices outside the catalogue are allowed and answer with the neutral values Menu and Keep.
  EXPECT_EQ(cat.kind(99), SceneKind::Menu);
  EXPECT_EQ(cat.music(-1), SceneMusic::Keep);

  // The only scene is the start-up scene, so there is no main menu. The resulting -1 can be handed
  // straight to sceneName(), which answers with an empty name.
  const Catalogue none = parseCatalogue(R"({"scenes": [{"name": "Boot", "file": "s/boot.json"}]})", findings);
  EXPECT_EQ(none.mainMenu(), -1);
  EXPECT_EQ(none.sceneName(none.mainMenu()), "");
}

TEST(CatalogueFacts, WrongKeysAreErrorsAtTheirPlace) {
  // `scenes` is the inside of the "scenes" array, `path` the JSON pointer of the first finding,
  // and `message` only has to be the beginning of its text.
  struct Case {
    const char* scenes;
    const char* path;
    const char* message;
  };
  // For clashes between two scenes the finding sits at the later one, where the name, alias or
  // mode is taken for the second time. An alias repeated within one scene is refused in the same
  // way.
  const Case cases[] = {
      {R"({"name": "A", "file": "a.json", "kind": "level"})", "/scenes/0/kind",
       "unknown kind 'level' (kinds: start-up, menu, gameplay)"},
      {R"({"name": "A", "file": "a.json", "music": "loud"})", "/scenes/0/music",
       "unknown music 'loud' (choices: menu, gameplay, keep)"},
      {R"({"name": "A", "file": "a.json", "kind": "menu", "mode": 2})", "/scenes/0/mode",
       "only a gameplay scene has a mode; this one is a menu scene"},
      {R"({"name": "A", "file": "a.json", "mode": 0})", "/scenes/0/mode", "a mode is a whole number from 1"},
      {R"({"name": "A", "file": "a.json", "mode": 1}, {"name": "B", "file": "b.json", "mode": 1})",
       "/scenes/1/mode", "mode 1 is already scene 'A'"},
      {R"({"name": "A", "file": "a.json", "aliases": ["B"]}, {"name": "B", "file": "b.json"})", "/scenes/1/name",
       "'B' is already an alias of scene 'A'"},
      {R"({"name": "A", "file": "a.json"}, {"name": "B", "file": "b.json", "aliases": ["A"]})",
       "/scenes/1/aliases/0", "'A' already names scene 'A'"},
      {R"({"name": "A", "file": "a.json", "aliases": ["C", "C"]})", "/scenes/0/aliases/1",
       "'C' already names scene 'A'"},
      {R"({"name": "A", "file": "a.json", "aliases": "C"})", "/scenes/0/aliases", "expected an array of names"},
  };
  for (const Case& c : cases) {
    std::vector<Finding> findings;
    const Catalogue cat = parseCatalogue(std::string(R"({"scenes": [)") + c.scenes + "]}", findings);
    // One wrong key empties the whole catalogue, so no scene of a faulty file can be used.
    EXPECT_TRUE(cat.scenes.empty()) << c.scenes;
    ASSERT_FALSE(findings.empty()) << c.scenes;
    EXPECT_EQ(findings[0].path, c.path) << c.scenes;
    // rfind() with position 0 can match only at the start, so this is a prefix test and the
    // message may go on after the expected part.
    EXPECT_EQ(findings[0].message.rfind(c.message, 0), 0u) << c.scenes << ": " << findings[0].message;
    EXPECT_EQ(findings[0].line, 1) << c.scenes;
  }
}

// Content in today's format: a catalogue without kinds, scenes that hold the marking
// component or not.
struct RefereeContent {
  TempContent content;
  void write(const std::string& catalogueScenes) {
    content.write("catalogue.json", "{\"scenes\": [" + catalogueScenes + "]}");
    // The four files give the marker in different ways: on a nested child with the round by name
    // (mode 3), by number (0, so mode 1), left to its default (mode 2), and inside a template
    // only, which must not count.
    content.write("scenes/named.json",
                  R"({"objects": [{"name": "Ref", "children": [{"name": "Desk", "components": [
                      {"type": "Label"}, {"type": "Referee", "round": "Final"}]}]}]})");
    content.write("scenes/number.json", R"({"objects": [{"name": "Ref", "components": [{"type": "Referee", "round": 0}]}]})");
    content.write("scenes/default.json", R"({"objects": [{"name": "Ref", "components": [{"type": "Referee"}]}]})");
    content.write("scenes/plain.json", R"({"objects": [{"name": "Hall"}],
                      "templates": [{"name": "Spare", "components": [{"type": "Referee"}]}]})");
  }
};

TEST(CatalogueFacts, AGameplayScenesKindAndModeComeFromItsContent) {
  RefereeContent c;
  // No entry states a kind or mode, so what is checked below comes from the scene files or the
  // defaults. scenes/gone.json is never written: the entry stays a menu scene, and the catalogue
  // has no finding for it.
  c.write(R"({"name": "Boot", "file": "scenes/plain.json"}, {"name": "Final", "file": "scenes/named.json"},
             {"name": "Warmup", "file": "scenes/number.json"}, {"name": "Race", "file": "scenes/default.json"},
             {"name": "Hall", "file": "scenes/plain.json"}, {"name": "Gone", "file": "scenes/gone.json"})");
  ContentSceneSource source(c.content.dir(), refereeRegistry());
  EXPECT_TRUE(source.catalogueFindings().empty()) << joinLines(source.catalogueFindings());
  const Catalogue& cat = source.catalogue();
  EXPECT_EQ(cat.mode(1), 3);
  EXPECT_EQ(cat.mode(2), 1);
  EXPECT_EQ(cat.mode(3), 2);
  // Scene 1 is a gameplay scene here because of its Referee, while the second scene of the older
  // catalogue above defaulted to start-up: content outweighs position.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(cat.kind(i), SceneKind::Gameplay) << i;
  EXPECT_EQ(cat.kind(4), SceneKind::Menu) << "a template does not make a gameplay scene";
  EXPECT_EQ(cat.kind(5), SceneKind::Menu);
  // Hall at 4 is the first menu, as Boot is the start-up scene and 1 to 3 are gameplay scenes.
  EXPECT_EQ(cat.mainMenu(), 4);
}

TEST(CatalogueFacts, ValidateReportsAStatedKindOrModeTheContentContradicts) {
  RefereeContent c;
  // A to D each contradict their content in one way, while E states mode 1 and its Referee plays 0
  // + 1 = 1, so it must not be reported. D clashes with A because A's written mode 2 counts as
  // taken, although A's own Referee plays mode 3.
  c.write(R"({"name": "Boot", "file": "scenes/plain.json"},
             {"name": "A", "file": "scenes/named.json", "mode": 2},
             {"name": "B", "file": "scenes/number.json", "kind": "menu"},
             {"name": "C", "file": "scenes/plain.json", "kind": "gameplay"},
             {"name": "D", "file": "scenes/default.json"},
             {"name": "E", "file": "scenes/number.json", "mode": 1})");
  const std::string out = joinLines(validate(c.content.dir(), refereeRegistry()));
  EXPECT_EQ(out,
            "error: catalogue.json:2:14: /scenes/1/mode: the scene's Referee plays mode 3, not 2\n"
            "error: catalogue.json:3:14: /scenes/2/kind: the scene holds a Referee, which makes it a gameplay "
            "scene, not a menu scene\n"
            "error: catalogue.json:4:14: /scenes/3/kind: a gameplay scene needs a mode: write \"mode\" or give the "
            "scene a gameplay manager\n"
            "error: catalogue.json:5:14: /scenes/4/mode: the scene's Referee plays mode 2, which is already scene "
            "'A'\n");
}

TEST(CatalogueFacts, TheWorldFindsScenesByAliasAndKind) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [
    {"name": "Boot", "file": "scenes/a.json"}, {"name": "NoAds", "file": "scenes/a.json"},
    {"name": "02_Hub", "file": "scenes/a.json", "aliases": ["Hub"]},
    {"name": "Ride", "file": "scenes/a.json", "mode": 1}]})");
  content.write("scenes/a.json", R"({"objects": [{"name": "Thing"}]})");
  World world;
  world.setRegistry(&testRegistry());
  world.setSceneSource(std::make_shared<ContentSceneSource>(content.dir(), testRegistry()));
  EXPECT_EQ(world.sceneIndexOf("Hub"), 2);
  // Loading by alias makes the scene active under its catalogue name, so code that compares
  // activeSceneName() sees "02_Hub" and not the alias it asked for.
  ASSERT_TRUE(world.loadSceneNow("Hub"));
  EXPECT_EQ(world.activeSceneName(), "02_Hub");
  EXPECT_EQ(activeSceneMusic(world), SceneMusic::Menu);
  EXPECT_EQ(activePersistentMusic(world), SceneMusic::Menu);
  EXPECT_EQ(mainMenuScene(world), 2);
  EXPECT_EQ(mainMenuName(world), "02_Hub");
  // Ride is a gameplay scene merely by having a mode. A name that is not in the catalogue is
  // answered with false, not with an error.
  EXPECT_TRUE(isGameplayScene(world, "Ride"));
  EXPECT_FALSE(isGameplayScene(world, "Hub"));
  EXPECT_FALSE(isGameplayScene(world, "Nowhere"));

  // Scenes written in code answer the same way; a plain code source has no catalogue.
  auto scenes = std::make_shared<CataloguedScenes>();
  // The same defaults apply to scenes added in code: Boot is first and so the start-up scene, Ride
  // is gameplay, which leaves Hub as the main menu.
  scenes->add("Boot", {});
  scenes->add(SceneEntry::gameplay("Ride", 2), {});
  scenes->add("Hub", {});
  world.setSceneSource(scenes);
  EXPECT_EQ(mainMenuName(world), "Hub");
  EXPECT_TRUE(isGameplayScene(world, "Ride"));
  world.setSceneSource(std::make_shared<CodeSceneSource>());
  // Without a catalogue the pointer is null, and the helpers below answer with -1, an empty name
  // and Keep, so their callers need no check of their own.
  EXPECT_EQ(sceneCatalogue(world), nullptr);
  EXPECT_EQ(mainMenuScene(world), -1);
  EXPECT_EQ(mainMenuName(world), "");
  EXPECT_EQ(activeSceneMusic(world), SceneMusic::Keep);
}

}  // namespace
