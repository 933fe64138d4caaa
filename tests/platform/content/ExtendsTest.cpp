// A scene file that extends another: the base's objects changed by id, the file's own
// objects added, and every finding reported in the file and at the line where the value
// was written, the base included.

#include "TestSupport.h"

#include "platform/content/SceneLoader.h"
#include "platform/content/Validate.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// Line numbers matter: findings below name them.
constexpr const char* kBase = R"({
  "assets": {"sprites": [{"name": "icon"}]},
  "objects": [
    {"id": "board", "name": "Board", "components": [
      {"type": "Kitchen", "count": 1, "title": "base", "icon": "icon", "target": "#shed"},
      {"type": "Label", "text": "first"},
      {"type": "Label", "text": "second"}],
     "children": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}]},
    {"id": "shed", "name": "Shed", "active": false, "components": [{"type": "Probe"}]},
    {"id": "gate", "name": "Gate", "components": [{"type": "Kitchen", "target": "#b"}]}
  ],
  "templates": [{"id": "spare", "name": "Spare"}]
})";

// Gives each test its own content folder that already holds the base scene. Files written by one
// call stay for the next, so a test can build up a chain of scenes step by step.
struct Folder {
  TempContent content;
  Folder() { content.write("scenes/base.json", kBase); }

  // The file is written first because the check reads it from the folder; a scene it extends must
  // be there already, and an earlier file of the same name is replaced.
  std::vector<Finding> check(const std::string& file, const std::string& text) const {
    content.write(file, text);
    return checkSceneFile(content.dir(), file, testRegistry());
  }
  // Builds a scene file into a fresh world; fails the test on any finding.
  void build(World& world, const std::string& file, const std::string& text) const {
    // The text goes both into the folder and straight to the loader, under the same file name.
    content.write(file, text);
    std::vector<Finding> findings;
    auto b = prepareSceneText(content.dir(), file, text, testRegistry(), Catalogue{}, findings);
    // A failed assertion leaves only this method, not the test that called it. The caller then
    // goes on with a world in which nothing was built.
    ASSERT_TRUE(b) << joinLines(findings);
    EXPECT_TRUE(findings.empty()) << joinLines(findings);
    World::Assembly a(world);
    b->build(world);
  }
};

// Lists the direct children only, in their order, so that tests can check where an object was
// inserted and not just that it exists.
std::vector<std::string> childNames(const GameObject* o) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < o->childCount(); ++i) out.push_back(o->child(i)->name());
  return out;
}

std::vector<std::string> rootNames(const World& w) {
  std::vector<std::string> out;
  for (const auto& o : w.activeScene().roots) out.push_back(o->name());
  return out;
}

TEST(SceneExtends, AFileWithoutChangesIsItsBase) {
  Folder f;
  World world;
  f.build(world, "scenes/same.json", R"({"extends": "scenes/base.json"})");
  // The base's template is not a root of its own: templates are gathered under the root
  // __Templates, which comes last.
  EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Board", "Shed", "Gate", "__Templates"}));
  EXPECT_EQ(world.find("Board")->getComponent<Kitchen>()->target.get(), world.find("Shed"));
}

TEST(SceneExtends, ChangesReplaceFieldsAndAddOrRemoveObjectsAndComponents) {
  Folder f;
  World world;
  // Component changes are matched by type and by count: the first Label entry stands for the
  // board's first Label and the second for its second. The empty {"type": "Label"} therefore
  // changes nothing and is there only to reach "second". The gate needs its new target because the
  // base points it at "b", which this file removes.
  f.build(world, "scenes/derived.json", R"({
    "extends": "scenes/base.json",
    "assets": {"sprites": [{"name": "badge"}]},
    "override": [
      {"id": "board", "position": [1, 2, 3],
       "components": [{"type": "Kitchen", "title": "derived", "icon": "badge"},
                      {"type": "Label"}, {"type": "Label", "text": "changed second"}],
       "addComponents": [{"type": "Probe"}],
       "addChildren": [{"id": "c", "name": "C"}]},
      {"id": "a", "addBefore": [{"name": "BeforeA"}], "addAfter": [{"name": "AfterA1"}, {"name": "AfterA2"}]},
      {"id": "b", "remove": true},
      {"id": "gate", "active": false, "components": [{"type": "Kitchen", "target": "#c"}]},
      {"id": "shed", "components": [{"type": "Probe", "remove": true}], "addAfter": [{"name": "Stable"}]},
      {"id": "spare", "name": "SpareTemplate"}
    ],
    "objects": [{"name": "Field", "components": [{"type": "Kitchen", "target": "#a"}]}],
    "templates": [{"name": "Extra"}]
  })");
  // Stable stands directly behind Shed because of addAfter, whereas Field, from the file's own
  // objects, follows the base's roots.
  EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Board", "Shed", "Stable", "Gate", "Field", "__Templates"}));
  GameObject* board = world.find("Board");
  EXPECT_EQ(board->transform().localPosition(), Vec3(1, 2, 3));
  // Before and after are counted from "a", and several objects added at one place keep their
  // written order. "b" is gone, and C from addChildren goes to the end.
  EXPECT_EQ(childNames(board), (std::vector<std::string>{"BeforeA", "A", "AfterA1", "AfterA2", "C"}));
  const Kitchen* k = board->getComponent<Kitchen>();
  EXPECT_EQ(k->title, "derived");
  EXPECT_EQ(k->count, 1) << "fields a change leaves out keep the base's value";
  ASSERT_TRUE(k->icon);
  EXPECT_EQ(k->icon->name, "badge");
  std::vector<std::string> labels;
  for (const auto& c : board->components())
    if (auto* l = dynamic_cast<Label*>(c.get())) labels.push_back(l->text);
  // The base's "first" survives the empty change, which shows that the second entry did not hit
  // the first Label.
  EXPECT_EQ(labels, (std::vector<std::string>{"first", "changed second"}));
  EXPECT_NE(board->getComponent<Probe>(), nullptr);
  GameObject* gate = world.find("Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->activeSelf());
  // References are resolved in the finished scene: the gate, an object of the base, finds "c",
  // which only the extending file defines. The check on Field below shows the other direction, a
  // new object pointing at the base's "a".
  EXPECT_EQ(gate->getComponent<Kitchen>()->target.get(), world.find("Board/C"));
  EXPECT_EQ(world.find("Shed")->getComponent<Probe>(), nullptr);
  EXPECT_EQ(world.find("Field")->getComponent<Kitchen>()->target.get(), world.find("Board/A"));
  // A change reaches templates by id as well, and the file's own templates come after those of the
  // base.
  EXPECT_EQ(childNames(world.find("__Templates")), (std::vector<std::string>{"SpareTemplate", "Extra"}));
}

TEST(SceneExtends, ChangesApplyInOrderToWhatEarlierChangesLeft) {
  Folder f;
  World world;
  // The second change names "n", an id that exists only because the first change added it.
  // Swapping the two would leave it without an object.
  f.build(world, "scenes/order.json", R"({"extends": "scenes/base.json", "override": [
    {"id": "a", "addAfter": [{"id": "n", "name": "New"}]},
    {"id": "n", "name": "Renamed", "addChildren": [{"name": "Leaf"}]}]})");
  EXPECT_EQ(childNames(world.find("Board")), (std::vector<std::string>{"A", "Renamed", "B"}));
  EXPECT_NE(world.find("Board/Renamed/Leaf"), nullptr);
  // The reverse case: once "a" is removed its id is gone, so a later change to it is an error,
  // placed at the id's value in the second change.
  EXPECT_EQ(joinLines(f.check("scenes/gone.json", R"({"extends": "scenes/base.json", "override": [
    {"id": "a", "remove": true}, {"id": "a", "name": "Again"}]})")),
            "error: scenes/gone.json:2:41: /override/1/id: no object with id 'a' in 'scenes/base.json'\n");
}

TEST(SceneExtends, ABaseMayExtendAnotherBase) {
  Folder f;
  f.content.write("scenes/middle.json", R"({"extends": "scenes/base.json",
    "override": [{"id": "board", "name": "MiddleBoard"}], "objects": [{"id": "post", "name": "Post"}]})");
  World world;
  // The top file changes "post", which the middle file added, and "a", which comes from the lowest
  // base. It therefore works on the result of the whole chain, not only on the file it names.
  f.build(world, "scenes/top.json", R"({"extends": "scenes/middle.json",
    "override": [{"id": "post", "name": "TopPost"}, {"id": "a", "remove": true}]})");
  EXPECT_EQ(rootNames(world), (std::vector<std::string>{"MiddleBoard", "Shed", "Gate", "TopPost", "__Templates"}));
  EXPECT_EQ(childNames(world.find("MiddleBoard")), (std::vector<std::string>{"B"}));
}

TEST(SceneExtends, FindingsLandInTheFileAndAtTheLineWhereTheValueIsWritten) {
  Folder f;
  // The 10 characters replaced are exactly "count": 1, so the base now has a wrong type of its
  // own. The new text is four characters longer, which moves the target's value on that line from
  // column 82 to 86.
  f.content.write("scenes/base.json", std::string(kBase).replace(std::string(kBase).find("\"count\": 1"), 10,
                                                                 "\"count\": \"one\""));
  const auto findings = f.check("scenes/derived.json", R"({
  "extends": "scenes/base.json",
  "override": [
    {"id": "board", "components": [{"type": "Kitchen", "title": 5}]},
    {"id": "shed", "remove": true},
    {"id": "a", "addAfter": [{"name": "X", "components": [{"type": "Nope"}]}]}
  ],
  "objects": [{"name": "Y", "layer": "Lava"}]
})");
  // Each path is the one inside the file that is named, so an object added by a change is found
  // under /override and not at its place in the finished scene. The last finding is caused by the
  // removal of "shed" in the extending file, yet it is reported in the base, where the reference
  // is written.
  EXPECT_EQ(joinLines(findings),
            "error: scenes/derived.json:4:65: /override/0/components/0/title: expected a string, got an integer\n"
            "error: scenes/derived.json:6:68: /override/2/addAfter/0/components/0/type: unknown component type "
            "'Nope'\n"
            "error: scenes/derived.json:8:38: /objects/0/layer: unknown layer 'Lava' (layers: Default, Ignore "
            "Raycast)\n"
            "error: scenes/base.json:5:36: /objects/0/components/0/count: expected an integer, got a string\n"
            "error: scenes/base.json:5:86: /objects/0/components/0/target: no object with id 'shed' in this file\n");
}

TEST(SceneExtends, WrongChangesAreReportedInTheChangingFile) {
  Folder f;
  struct Case {
    const char* text;
    const char* finding;
  };
  // The position is that of the wrong value, or of the whole change when its id is missing. In the
  // row with two Kitchen entries the board has only one Kitchen, so the second entry finds nothing
  // to change. An "override" without "extends" is refused even when its list is empty.
  const Case cases[] = {
      {R"({"extends": "scenes/none.json"})",
       "error: scenes/d.json:1:13: /extends: scene file 'scenes/none.json' not found"},
      {R"({"extends": "../base.json"})",
       "error: scenes/d.json:1:13: /extends: expected the path of a scene file inside the content folder "
       "(\"scenes/farm.json\")"},
      {R"({"extends": "scenes/d.json"})",
       "error: scenes/d.json:1:13: /extends: 'scenes/d.json' extends itself: scenes/d.json -> scenes/d.json"},
      {R"({"extends": "scenes/base.json", "override": [{"id": "ghost"}]})",
       "error: scenes/d.json:1:53: /override/0/id: no object with id 'ghost' in 'scenes/base.json'"},
      {R"({"extends": "scenes/base.json", "override": [{"name": "X"}]})",
       "error: scenes/d.json:1:46: /override/0: a change needs the \"id\" of the base's object it changes"},
      {R"({"extends": "scenes/base.json", "override": [{"id": "a", "children": []}]})",
       "error: scenes/d.json:1:70: /override/0/children: unknown key 'children' (a change has: id, name, tag, "
       "layer, active, position, rotation, scale, components, addComponents, addChildren, addBefore, addAfter, "
       "remove)"},
      {R"({"extends": "scenes/base.json", "override": [{"id": "a", "components": [{"type": "Label"}]}]})",
       "error: scenes/d.json:1:82: /override/0/components/0/type: the object 'a' has no Label component "
       "(components: none)"},
      {R"({"extends": "scenes/base.json", "override": [{"id": "shed", "components": [{"type": "Label"}]}]})",
       "error: scenes/d.json:1:85: /override/0/components/0/type: the object 'shed' has no Label component "
       "(components: Probe)"},
      {R"({"extends": "scenes/base.json", "override": [{"id": "board", "components": [
           {"type": "Kitchen"}, {"type": "Kitchen"}]}]})",
       "error: scenes/d.json:2:42: /override/0/components/1/type: the object 'board' has 1 Kitchen "
       "component(s); this is change 2 of that type"},
      {R"({"extends": "scenes/base.json", "override": [{"id": "a", "remove": 1}]})",
       "error: scenes/d.json:1:68: /override/0/remove: expected true or false, got an integer"},
      {R"({"extends": "scenes/base.json", "override": {"id": "a"}})",
       "error: scenes/d.json:1:45: /override: expected a list of changes to the base's objects ([{\"id\": ...}]), "
       "got an object"},
      {R"({"extends": "scenes/base.json", "objects": [{"id": "a", "name": "Z"}]})",
       "error: scenes/d.json:1:52: /objects/0/id: id 'a' is already used by the object at /objects/0/children/0 in "
       "scenes/base.json"},
      {R"({"extends": "scenes/base.json", "assets": {"sprites": [{"name": "icon"}]}})",
       "error: scenes/d.json:1:56: /assets/sprites/0: sprite 'icon' is already defined in scenes/base.json at "
       "/assets/sprites/0"},
      {R"({"override": []})",
       "error: scenes/d.json:1:14: /override: \"override\" changes the scene named by \"extends\", which this file "
       "does not have"},
  };
  // The complete output is compared, so a row that gave a second finding would fail too. Each
  // round overwrites scenes/d.json.
  for (const Case& c : cases) EXPECT_EQ(joinLines(f.check("scenes/d.json", c.text)), std::string(c.finding) + "\n");

  // A cycle through two files, and a base that is not valid JSON.
  f.content.write("scenes/loop.json", R"({"extends": "scenes/d.json"})");
  // The cycle is reported in loop.json, whose "extends" leads back to the starting file, and the
  // message shows the whole chain.
  EXPECT_EQ(joinLines(f.check("scenes/d.json", R"({"extends": "scenes/loop.json"})")),
            "error: scenes/loop.json:1:13: /extends: 'scenes/d.json' extends itself: scenes/d.json -> "
            "scenes/loop.json -> scenes/d.json\n");
  f.content.write("scenes/broken.json", "{\"objects\": [}");
  const auto broken = f.check("scenes/d.json", R"({"extends": "scenes/broken.json"})");
  ASSERT_EQ(broken.size(), 1u);
  // The syntax error belongs to the base, so the finding must name the base and not the file that
  // extends it.
  EXPECT_EQ(broken[0].file, "scenes/broken.json");
  EXPECT_EQ(broken[0].line, 1);
}

TEST(SceneExtends, ValidateReportsABaseOnceAndNotAsAStrayScene) {
  Folder f;
  // The replaced text is 15 characters long, and the new title is a boolean, which makes the base
  // itself faulty.
  f.content.write("scenes/base.json", std::string(kBase).replace(std::string(kBase).find("\"title\": \"base\""), 15,
                                                                 "\"title\": false"));
  f.content.write("catalogue.json", R"({"scenes": [{"name": "One", "file": "scenes/one.json"},
                                                  {"name": "Two", "file": "scenes/two.json"},
                                                  {"name": "Three", "file": "scenes/three.json"}]})");
  f.content.write("scenes/one.json", R"({"extends": "scenes/base.json"})");
  f.content.write("scenes/three.json", R"({"extends": "scenes/base.json", "objects": [{"name": "More"}]})");
  // This scene replaces the faulty title with a proper string, so it adds no finding of its own.
  // The other two both inherit the error.
  f.content.write("scenes/two.json", R"({"extends": "scenes/base.json", "override": [{"id": "board",
    "components": [{"type": "Kitchen", "title": "fixed here"}]}]})");
  // One line is expected although two listed scenes share the mistake. The base is not in the
  // catalogue either, and the exact comparison leaves no room for a finding about that.
  EXPECT_EQ(joinLines(validate(f.content.dir(), testRegistry())),
            "error: scenes/base.json:5:48: /objects/0/components/0/title: expected a string, got a boolean\n");
}

}  // namespace
