/*
 * Checks reading and writing component fields through text paths such as "stages[1].counts[1]".
 * Both tests begin with a freshly built scene whose Kitchen component holds the kinds of field
 * under test, and then work through tables of path and text. The read table mixes values with
 * error messages; the write tables run in order against one object, and the component's members
 * are inspected afterwards to see what arrived.
 */
#include "TestSupport.h"

#include "platform/content/FieldAccess.h"
#include "platform/content/SceneLoader.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// The content folder lives only during construction, so the tests work purely on the built world.
// `k` points into `world` and is usable only while the fixture exists.
struct Fixture {
  World world;
  Kitchen* k = nullptr;
  Fixture() {
    TempContent content;
    std::vector<Finding> findings;
    auto build = prepareSceneText(content.dir(), "scenes/t.json", R"({
      "assets": {"sprites": [{"name": "icon", "size": [2, 2]}]},
      "objects": [
        {"id": "k", "name": "Kitchen", "components": [{"type": "Kitchen", "count": 3, "speed": 0.1, "mood": "Alert",
          "offset": [1, 2, 3], "icon": "icon", "label": "#t", "target": "Canvas",
          "stages": [{"label": "a", "time": 1.5}, {"label": "b", "counts": [7, 8]}], "dialogs": ["hi", "bye"],
          "onClick": [{"target": "#k", "type": "Kitchen", "op": "Ping"}]}]},
        {"name": "Canvas", "children": [{"id": "t", "name": "Title", "components": [{"type": "FancyLabel"}]}]}
      ]})",
                                  testRegistry(), Catalogue{}, findings);
    EXPECT_TRUE(build) << joinLines(findings);
    // The assembly stays open until the constructor ends, so it covers both the build and the
    // lookup below.
    World::Assembly a(world);
    build->build(world);
    k = world.find("Kitchen")->getComponent<Kitchen>();
  }
  // Failures come back as "error: ..." text, which lets one table state values and messages alike.
  std::string read(const char* path) {
    std::string error;
    auto v = readField(testRegistry(), *k, path, &error);
    return v ? v->text : "error: " + error;
  }
};

TEST(ContentFieldAccess, ReadsEveryKindByPath) {
  Fixture f;
  // Fields the scene leaves out, such as flag, tint, clip and stage, still have to read as text.
  // `label` was given as "#t" but reads back as object path plus component type.
  const std::pair<const char*, const char*> cases[] = {
      {"count", "3"},
      {"speed", "0.1"},
      {"mood", "Alert"},
      {"flag", "false"},
      {"offset", "(1, 2, 3)"},
      {"tint", "(1, 1, 1, 1)"},
      {"icon", "icon"},
      {"clip", "null"},
      {"target", "Canvas"},
      {"label", "Canvas/Title:FancyLabel"},
      {"stages[0].time", "1.5"},
      {"stages[1].counts[1]", "8"},
      {"stages[1].counts", "[7, 8]"},
      {"dialogs[1]", "bye"},
      {"dialogs.Count", "2"},
      {"stages.Length", "2"},
      {"stage", "{label: , time: 0, marker: null, counts: []}"},
      {"onClick", "[Kitchen Kitchen.Ping]"},
      {"stages[2].label", "error: 'stages' has 2 entries; index 2 is out of range"},
      {"dialogs[-1]", "error: '-1' is not an index"},
      {"count[0]", "error: 'count' is not a list (it holds int)"},
      {"stages[0].nope", "error: 'stages[0]' (Stage) has no field 'nope'"},
      {"nope", "error: Kitchen has no field 'nope'"},
      {"dialogs.Count.x", "error: nothing follows 'dialogs.Count'"},
  };
  for (auto [path, expected] : cases) EXPECT_EQ(f.read(path), expected) << path;
  auto mood = readField(testRegistry(), *f.k, "mood");
  ASSERT_TRUE(mood && mood->number);
  // An enum also yields its number, here 1 for Alert, while a list yields its entry count, 2 for
  // "hi" and "bye".
  EXPECT_EQ(*mood->number, 1.0);
  EXPECT_EQ(*readField(testRegistry(), *f.k, "dialogs")->number, 2.0);
}

TEST(ContentFieldAccess, WritesParseTheFieldsKindAndRefuseBadText) {
  Fixture f;
  const std::pair<const char*, const char*> writes[] = {
      {"count", "12"},         {"speed", "-2.5"},        {"mood", "Panic"},          {"flag", "true"},
      {"offset", "(4, 5, 6)"}, {"size", "1,2"},          {"tint", "#FF000080"},      {"title", "  spaced  "},
      {"target", "null"},      {"label", "Canvas/Title"}, {"stages[1].label", "B"},  {"dialogs.Count", "3"},
      {"mood", "0"},
  };
  // Order matters, since later writes replace earlier ones: mood becomes Panic first and is then
  // set by number to 0, which is Calm.
  for (auto [path, value] : writes) {
    std::string error;
    EXPECT_TRUE(writeField(testRegistry(), *f.k, path, value, &error)) << path << ": " << error;
  }
  EXPECT_EQ(f.k->count, 12);
  EXPECT_FLOAT_EQ(f.k->speed, -2.5f);
  EXPECT_EQ(f.k->mood, Mood::Calm);
  EXPECT_TRUE(f.k->flag);
  EXPECT_EQ(f.k->offset, Vec3(4, 5, 6));
  EXPECT_EQ(f.k->size, Vec2(1, 2));
  // The last hex pair is alpha: 80 is 128, and 128/255 is about 0.502.
  EXPECT_NEAR(f.k->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(f.k->title, "  spaced  ");
  EXPECT_FALSE(f.k->target);
  EXPECT_EQ(f.k->label.get(), f.world.find("Canvas/Title")->getComponent<FancyLabel>());
  EXPECT_EQ(f.k->stages[1].label, "B");
  // Writing 3 to Count grew the list from two entries and filled the new slot with an empty
  // string.
  EXPECT_EQ(f.k->dialogs, (std::vector<std::string>{"hi", "bye", ""}));

  const std::pair<const char*, const char*> refused[] = {
      {"count", "12x"},    {"count", "99999999999"}, {"speed", "nan"},          {"mood", "Angry"},
      {"mood", "3"},       {"flag", "yes"},          {"offset", "1,2"},         {"tint", "#GG0000"},
      {"target", "Nope"},  {"label", "Kitchen"},     {"icon", "icon"},          {"stages", "[]"},
      {"dialogs.Count", "1000000000"},               {"stages[5].label", "x"},
  };
  // Some refusals depend on the scene: object "Kitchen" carries no FancyLabel, and `stages` has
  // two entries, so index 5 is out of range.
  for (auto [path, value] : refused) {
    std::string error;
    EXPECT_FALSE(writeField(testRegistry(), *f.k, path, value, &error)) << path << " = " << value;
    EXPECT_FALSE(error.empty()) << path;
  }
  // The bad count texts and the huge list size must leave the earlier values standing.
  EXPECT_EQ(f.k->count, 12);
  EXPECT_EQ(f.k->dialogs.size(), 3u);
}

}  // namespace
