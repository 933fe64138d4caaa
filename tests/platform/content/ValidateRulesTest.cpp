// Checks that see a whole scene or the whole catalogue, scene names in content, and where
// their findings are placed.
#include "TestSupport.h"

#include "platform/content/SceneLoader.h"
#include "platform/content/Validate.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// Has scene references of two kinds, a name in leadsTo and an index passed to Go. The operations
// log their calls as text so that tests can see which ran and with which arguments.
class Door : public Behaviour {
 public:
  std::string leadsTo;
  Event onOpen;
  std::vector<std::string> calls;
  void Go(int index) { calls.push_back("Go(" + std::to_string(index) + ")"); }
  void Travel(std::string scene, float after) {
    calls.push_back("Travel(" + scene + ", " + std::to_string(after) + ")");
  }
  // namesScene() applies to the field or operation declared just before it: first to leadsTo, then
  // to Go. Travel has no such mark, so its string is not checked against the catalogue.
  static void reflect(Reflector<Door>& r) {
    r.describe("A door to another scene.")
        .field("leadsTo", &Door::leadsTo)
        .namesScene()
        .field("onOpen", &Door::onOpen)
        .op("Go", &Door::Go)
        .namesScene()
        .op("Travel", &Door::Travel);
  }
};

// Gathers state over the whole catalogue: scene() remembers the file of each built scene that has
// a Room/Lamp, and finish() turns the list into warnings. The registry is given a function that
// makes the rule, not a finished object, so every rule made starts with an empty list.
class LampCount final : public CatalogueRule {
 public:
  void scene(const Catalogue&, int, const std::string& file, const World& built) override {
    if (built.find("Room/Lamp")) files_.push_back(file);
  }
  void finish(std::vector<Finding>& out) override {
    // Gives only the scene file, the object's path and a message beginning with "Label.text". The
    // expected lines further down show that validate works out the file, line and column from
    // these.
    for (const std::string& f : files_)
      out.push_back(Finding{Finding::Severity::Warning, f, "Room/Lamp", "Label.text: counted across scenes"});
  }

 private:
  std::vector<std::string> files_;
};

Registry& rulesRegistry() {
  static Registry r;
  // Runs once, on first use. All tests that call this function share the registry, so a rule added
  // here affects each of them.
  static const bool once = [] {
    registerTypes(r);
    r.add<Door>("Door");
    // Every object named "Lamp" is reported, with its Label's text field.
    r.addSceneRule({"lamps are reported", {"Label"}, [](World& w, std::vector<SceneFinding>& out) {
                      // A finding carries the object, the component and the field name, which lets
                      // validate point at the value in the text. The closing false makes it an
                      // error, not a warning.
                      w.forEachObject([&](GameObject& o) {
                        if (o.name() == "Lamp")
                          out.push_back({&o, o.getComponent<Label>(), "text", "a lamp", false});
                      });
                    }});
    // Across the catalogue: a lamp seen in a scene is reported at the end, by its path.
    r.addCatalogueRule([] { return std::make_unique<LampCount>(); });
    return true;
  }();
  (void)once;
  return r;
}

// Scene A inherits the lamp unchanged, so its finding is placed in base.json, where the text was
// written. Scene B overrides the text, so its finding is placed at the override. The catalogue
// rule's warnings follow the errors of both scenes, because finish() reports only after the scenes
// have been seen.
TEST(ValidateRules, FindingsOfABaseFileNameItsLineAndObjectOnceForEveryScene) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"},
                                                  {"name": "B", "file": "scenes/B.json"}]})");
  content.write("scenes/base.json", R"({"objects": [
    {"name": "Room", "children": [
      {"id": "lamp", "name": "Lamp", "components": [{"type": "Label", "text": "on"}]}]}]})");
  content.write("scenes/A.json", R"({"extends": "scenes/base.json"})");
  content.write("scenes/B.json", R"({"extends": "scenes/base.json",
    "override": [{"id": "lamp", "components": [{"type": "Label", "text": "off"}]}]})");
  EXPECT_EQ(joinLines(validate(content.dir(), rulesRegistry())),
            "error: scenes/base.json:3:79: /objects/0/children/0/components/0/text (Room/Lamp): a lamp\n"
            "error: scenes/B.json:2:74: /override/0/components/0/text (Room/Lamp): a lamp\n"
            "warning: scenes/base.json:3:79: /objects/0/children/0/components/0/text (Room/Lamp): Label.text: "
            "counted across scenes\n"
            "warning: scenes/B.json:2:74: /override/0/components/0/text (Room/Lamp): Label.text: counted across "
            "scenes\n");
}

// Back uses the alias MainMenu and must give no finding. The near miss 02_MainMenus gets a
// suggestion, and index 4 fails because a catalogue of one scene has only index 0.
TEST(ValidateRules, SceneNamesAndIndicesInFieldsAndEventsAreChecked) {
  TempContent content;
  content.write("catalogue.json",
                R"({"scenes": [{"name": "02_MainMenu", "file": "scenes/menu.json", "aliases": ["MainMenu"]}]})");
  content.write("scenes/menu.json", R"({"objects": [
    {"id": "d", "name": "Door", "components": [{"type": "Door", "leadsTo": "02_MainMenus",
      "onOpen": [{"target": "#d", "type": "Door", "op": "Go", "arg": 4}]}]},
    {"name": "Back", "components": [{"type": "Door", "leadsTo": "MainMenu"}]}]})");
  EXPECT_EQ(joinLines(validate(content.dir(), rulesRegistry())),
            "error: scenes/menu.json:2:76: /objects/0/components/0/leadsTo (Door): Door.leadsTo: '02_MainMenus' is "
            "not a scene name or alias of the catalogue: did you mean '02_MainMenu'?\n"
            "error: scenes/menu.json:3:70: /objects/0/components/0/onOpen/0/arg (Door): Door.onOpen[0].arg: scene "
            "index 4 is outside the catalogue's 1 scenes\n");
}

TEST(ValidateRules, OneBadCatalogueEntryIsOneError) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json", "kind": "menuu"}]})");
  content.write("scenes/A.json", R"({"objects": []})");
  // This file is not listed in the catalogue, yet the expected text has no warning about it: a
  // faulty catalogue entry is reported alone, without findings that follow from it.
  content.write("scenes/B.json", R"({"objects": []})");
  EXPECT_EQ(joinLines(validate(content.dir(), testRegistry())),
            "error: catalogue.json:1:60: /scenes/0/kind: unknown kind 'menuu' (kinds: start-up, menu, gameplay)\n");
}

// Code and tools pass the two arguments apart; a scene event writes them as a list, and
// one argument alone is an error.
TEST(ValidateRules, TwoArgumentOperationsTakeAListInSceneEvents) {
  const ComponentType* door = rulesRegistry().find("Door");
  ASSERT_TRUE(door);
  const OpDesc* travel = door->op("Travel");
  // call2 takes the two arguments apart, while call takes a single Arg that must hold both as a
  // list. The two forms must have the same effect.
  ASSERT_TRUE(travel && travel->call2 && travel->call);
  EXPECT_EQ(travel->arg, ArgKind::String);
  EXPECT_EQ(travel->arg2, ArgKind::Float);
  Door d;
  travel->call2(d, Arg::ofString("Farm"), Arg::ofFloat(2.0f));
  travel->call(d, Arg::ofSeveral({Arg::ofString("Barn"), Arg::ofFloat(0.5f)}));
  travel->call(d, Arg::ofString("Loft"));  // refused and logged, never half-called
  // Two entries for three attempts: the call with only "Loft" never reached the Door.
  EXPECT_EQ(d.calls, (std::vector<std::string>{"Travel(Farm, 2.000000)", "Travel(Barn, 0.500000)"}));

  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})");
  // The first event gives a bare string and is the one error expected; the second gives the list
  // ["A", 2] and passes.
  content.write("scenes/A.json", R"({"objects": [{"id": "d", "name": "D", "components": [{"type": "Door",
    "onOpen": [{"target": "#d", "type": "Door", "op": "Travel", "arg": "A"},
               {"target": "#d", "type": "Door", "op": "Travel", "arg": ["A", 2]}]}]}]})");
  EXPECT_EQ(joinLines(validate(content.dir(), rulesRegistry())),
            "error: scenes/A.json:2:72: /objects/0/components/0/onOpen/0/arg: Travel takes 2 arguments, written as a "
            "list [...] of a string, a number, got a string\n");
}

}  // namespace

namespace {

// Copies the object it names when it starts, as a marker copies its template.
class Spawner : public Behaviour {
 public:
  Ref<GameObject> copyOf;
  // instantiates() marks copyOf as a field whose object gets copied, not merely pointed at. That
  // mark is what allows the check to follow copies from one template to the next.
  static void reflect(Reflector<Spawner>& r) {
    r.describe("Copies an object.").field("copyOf", &Spawner::copyOf).instantiates();
  }
};

TEST(ValidateRules, TemplatesThatCopyEachOtherForEverAreErrorsAtTheField) {
  // A registry of its own keeps Spawner out of the one shared by the other tests.
  Registry registry;
  registerTypes(registry);
  registry.add<Spawner>("Spawner");
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})");
  // Self copies itself. Ping copies Pong through its child Inner, and Pong copies Ping, so a loop
  // must also be found through children. Leaf copies End, which copies nothing, so that chain
  // stops. Start leads into a loop without being part of one.
  content.write("scenes/A.json", R"({"objects": [{"name": "Start", "components": [{"type": "Spawner", "copyOf": "#self"}]}],
  "templates": [
    {"id": "self", "name": "Self", "components": [{"type": "Spawner", "copyOf": "#self"}]},
    {"id": "ping", "name": "Ping", "children": [{"name": "Inner", "components": [{"type": "Spawner", "copyOf": "#pong"}]}]},
    {"id": "pong", "name": "Pong", "components": [{"type": "Spawner", "copyOf": "#ping"}]},
    {"id": "leaf", "name": "Leaf", "components": [{"type": "Spawner", "copyOf": "#end"}]},
    {"id": "end", "name": "End"}]})");
  const std::string lines = joinLines(validate(content.dir(), registry));
  EXPECT_NE(lines.find("error: scenes/A.json:3:81: /templates/0/components/0/copyOf (__Templates/Self): "
                       "Spawner.copyOf: templates copy each other for ever (Self -> Self)"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("templates copy each other for ever (Ping -> Pong -> Ping)"), std::string::npos) << lines;
  // Neither a chain that ends nor an ordinary object that starts a loop may be reported; the error
  // belongs to the templates that form the loop.
  EXPECT_EQ(lines.find("Leaf"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("(Start)"), std::string::npos) << lines;
}

}  // namespace

namespace {

// The loader and validate must agree word for word on errors, so that content which passes one is
// not refused by the other.
TEST(ValidateRules, TheLoaderRefusesASceneWithTheErrorsValidateFinds) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"},
                                                  {"name": "B", "file": "scenes/B.json"}]})");
  content.write("scenes/A.json", R"({"objects": [{"name": "Lamp", "components": [{"type": "Label", "text": "on"}]}]})");
  content.write("scenes/B.json", R"({"objects": [{"name": "Chair"}]})");
  std::string expected;
  // Warnings are dropped because only errors make the loader refuse a scene.
  for (const Finding& f : validate(content.dir(), rulesRegistry()))
    if (f.isError()) expected += f.toString() + "\n";
  // Makes sure there is an error to compare; two empty texts would also be equal.
  ASSERT_NE(expected.find("a lamp"), std::string::npos) << expected;
  ContentSceneSource source(content.dir(), rulesRegistry());
  EXPECT_EQ(source.prepare(0), nullptr);
  EXPECT_EQ(joinLines(source.refusal()), expected);
  EXPECT_NE(source.prepare(1), nullptr);  // the other scene has nothing wrong
  // refusal() describes the latest prepare() only, so a success empties it.
  EXPECT_TRUE(source.refusal().empty());
}

}  // namespace
