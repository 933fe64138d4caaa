/*
 * Feeds broken scene and catalogue texts to the content loader and checks that each mistake gives
 * the right finding: its file, line, column, JSON path and reason. Broken scenes go through
 * checkText, which prepares them against the test registry and a small catalogue and demands that
 * nothing can be built; catalogue texts go to parseCatalogue instead. Some tests take the opposite
 * way and prove that unusual but valid input is accepted, in part by building a world and reading
 * it back. The tables compare only the beginning of a message, whereas the tests on whole finding
 * lines fix the exact wording and position.
 */
#include "TestSupport.h"

#include "platform/content/SceneLoader.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

// Every case puts one component (or a whole document) into this scene.
std::string sceneWith(const std::string& component) {
  // The component under test lands at /objects/0/components/0, on the object with id "k", and the
  // rest of the scene exists to be referred to. "lbl" has one Label, "two" has two components that
  // fit a Label field, and the two roots named Twin make that path ambiguous. "icon" is a sprite
  // and "neigh" a clip, so naming "neigh" in a sprite field tests an asset of the wrong kind.
  // Moving the first object or adding assets with these names changes what the cases below mean.
  return R"({"assets": {"sprites": [{"name": "icon", "size": [1, 1]}], "clips": [{"name": "neigh", "length": 1}]},
  "objects": [
    {"id": "k", "name": "K", "components": [)" +
         component + R"(]},
    {"id": "lbl", "name": "Lbl", "components": [{"type": "Label"}]},
    {"id": "two", "name": "Two", "components": [{"type": "Label"}, {"type": "FancyLabel"}]},
    {"name": "Twin"}, {"name": "Twin"}
  ]})";
}

// One row of the table: a text to load and the single finding it must give. The label in "what" is
// only printed when a check fails.
struct Case {
  const char* what;
  std::string text;  // the whole scene
  std::string file;
  std::string path;
  std::string message;  // the start of the reason
};

// A case about one component of the standard scene, or about a whole document.
Case C(const char* what, const std::string& component, const std::string& path, const std::string& message) {
  // The given path is relative to the component: "/type" becomes "/objects/0/components/0/type",
  // and an empty path means the component itself.
  return Case{what, sceneWith(component), "scenes/t.json", "/objects/0/components/0" + path, message};
}
// Here the text is a whole document and the path starts at its root, with nothing put in front.
// The file is given only when the finding belongs to an included file rather than to the scene.
Case D(const char* what, const std::string& doc, const std::string& path, const std::string& message,
       const std::string& file = "scenes/t.json") {
  return Case{what, doc, file, path, message};
}

// Prepares a text that must be refused and returns its findings. The text is passed directly and
// never written to the folder, which serves only for the files the text includes.
std::vector<Finding> checkText(const TempContent& content, const std::string& text) {
  std::vector<Finding> findings;
  Catalogue cat;
  // Layer 8 is named so that the "unknown layer" message has a catalogue name to list after the
  // built-in Default and Ignore Raycast.
  cat.layers.setLayerName(8, "Horse");
  auto build = prepareSceneText(content.dir(), "scenes/t.json", text, testRegistry(), cat, findings);
  // A text with an error must give no build at all, not one that lacks the faulty parts. The check
  // does not stop the helper, so the caller still sees the findings.
  EXPECT_FALSE(build);
  return findings;
}

TEST(ContentErrors, EachClassNamesFilePathAndReason) {
  // Some rows rest on limits or escapes. 3000000000 is above 2147483647, the largest 32-bit int,
  // and 1e300 is above the largest float, about 3.4e38. Paths are written as JSON Pointers, where
  // "~" inside a key becomes "~0" and "/" becomes "~1", so the key "a/b~c" appears as "a~1b~0c". A
  // misspelt field close to a real one, such as "speeed", also gets a suggestion before the list
  // of fields.
  const Case cases[] = {
      C("unknown type", R"({"type": "Nope"})", "/type", "unknown component type 'Nope'"),
      C("unknown field", R"({"type": "Kitchen", "speeed": 1})", "/speeed",
        "unknown field 'speeed' of Kitchen: did you mean 'speed'? (fields: flag, count, speed,"),
      C("mistyped field", R"({"type": "Kitchen", "count": "x"})", "/count", "expected an integer, got a string"),
      C("fraction for an integer", R"({"type": "Kitchen", "count": 1.5})", "/count", "expected an integer"),
      C("integer out of range", R"({"type": "Kitchen", "count": 3000000000})", "/count", "integer out of range"),
      C("float out of range", R"({"type": "Kitchen", "speed": 1e300})", "/speed", "number out of range"),
      C("vector of the wrong size", R"({"type": "Kitchen", "offset": [1, 2]})", "/offset",
        "expected [x, y, z], got an array"),
      C("bad colour", R"({"type": "Kitchen", "tint": "#12345"})", "/tint", "expected a colour"),
      C("unknown enum member", R"({"type": "Kitchen", "mood": "Angry"})", "/mood",
        "unknown member 'Angry' of Mood (members: Calm, Alert, Panic)"),
      C("enum value out of range", R"({"type": "Kitchen", "mood": 3})", "/mood",
        "expected a member of Mood (Calm, Alert, Panic) or its number from 0 to 2"),
      C("record field", R"({"type": "Kitchen", "stage": {"lable": "x"}})", "/stage/lable",
        "unknown field 'lable' of Stage"),
      C("list element", R"({"type": "Kitchen", "dialogs": ["a", 3]})", "/dialogs/1", "expected a string"),
      C("dangling id", R"({"type": "Kitchen", "target": "#ghost"})", "/target", "no object with id 'ghost'"),
      C("dangling path", R"({"type": "Kitchen", "stages": [{"marker": "Lbl/Nope"}]})", "/stages/0/marker",
        "no object at path 'Lbl/Nope'"),
      C("ambiguous path", R"({"type": "Kitchen", "target": "Twin"})", "/target",
        "path 'Twin' is ambiguous: 2 objects match"),
      C("ambiguous component", R"({"type": "Kitchen", "label": "#two"})", "/label",
        "'#two' is ambiguous: the object has 2 components that fit"),
      C("missing component", R"({"type": "Kitchen", "label": "#k"})", "/label", "'#k' has no Label component"),
      C("named component that does not fit", R"({"type": "Kitchen", "label": "#k:Kitchen"})", "/label",
        "Kitchen does not fit this field, which holds a Label"),
      C("empty reference", R"({"type": "Kitchen", "target": ""})", "/target", "an empty reference"),
      C("unknown type in a reference", R"({"type": "Kitchen", "target": "#lbl:Nope"})", "/target",
        "unknown component type 'Nope' in reference"),
      C("unknown asset", R"({"type": "Kitchen", "icon": "nope"})", "/icon", "no sprite named 'nope'"),
      C("asset of another kind", R"({"type": "Kitchen", "icon": "neigh"})", "/icon", "no sprite named 'neigh'"),
      C("unknown operation", R"({"type": "Kitchen", "onClick": [{"target": "#k", "type": "Kitchen", "op": "Nope"}]})",
        "/onClick/0/op", "unknown operation 'Nope' of Kitchen (operations: Ping, SetFlag,"),
      C("wrong argument kind",
        R"({"type": "Kitchen", "onClick": [{"target": "#k", "type": "Kitchen", "op": "SetCount", "arg": "x"}]})",
        "/onClick/0/arg", "SetCount takes an integer, got a string"),
      C("argument for no argument",
        R"({"type": "Kitchen", "onClick": [{"target": "#k", "type": "Kitchen", "op": "Ping", "arg": 1}]})",
        "/onClick/0/arg", "Ping takes no argument"),
      C("event value for an integer",
        R"({"type": "Kitchen", "onClick": [{"target": "#k", "type": "Kitchen", "op": "SetCount", "arg": "$value"}]})",
        "/onClick/0/arg", "'$value' passes the event's own boolean or number, but SetCount takes an integer"),
      C("event target without the type",
        R"({"type": "Kitchen", "onClick": [{"target": "#lbl", "type": "Kitchen", "op": "Ping"}]})",
        "/onClick/0/target", "'#lbl' has no Kitchen component"),
      C("event target incomplete", R"({"type": "Kitchen", "onClick": [{"target": "#k"}]})", "/onClick/0",
        "an event target needs \"target\", \"type\" and \"op\""),
      C("component not an object", "3", "", "expected a component {\"type\": ...}, got an integer"),
      D("duplicate id", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})", "/objects/1/id",
        "id 'a' is already used by the object at /objects/0"),
      D("duplicate id among children",
        R"({"objects": [{"name": "R", "children": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]}]})",
        "/objects/0/children/1/id", "id 'a' is already used by the object at /objects/0/children/0"),
      D("key escaped in the path", R"({"objects": [{"name": "a", "a/b~c": 1}]})", "/objects/0/a~1b~0c",
        "unknown key 'a/b~c'"),
      D("escaped key inside an asset", R"({"assets": {"materials": [{"name": "m", "colors": {"a/b": 3}}]}})",
        "/assets/materials/0/colors/a~1b", "expected a colour"),
      D("missing name", R"({"objects": [{"id": "a"}]})", "/objects/0", "an object needs a name"),
      D("name with a slash", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name", "a name cannot contain '/'"),
      D("reserved root name", R"({"objects": [{"name": "__Templates"}]})", "/objects/0/name",
        "the root name '__Templates' is reserved"),
      D("unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})", "/objects/0/colour",
        "unknown key 'colour' (an object has: id, name,"),
      D("unknown layer", R"({"objects": [{"name": "a", "layer": "Water"}]})", "/objects/0/layer",
        "unknown layer 'Water' (layers: Default, Ignore Raycast, Horse)"),
      D("layer out of range", R"({"objects": [{"name": "a", "layer": 32}]})", "/objects/0/layer",
        "a layer is a layer name or a number from 0 to 31"),
      D("unknown scene key", R"({"object": []})", "/object", "unknown key 'object'"),
      D("scene not an object", R"([1])", "", "a scene must be an object"),
      D("missing include", R"({"include": ["assets/none.json"]})", "/include/0",
        "included file 'assets/none.json' not found"),
      D("include outside the content folder", R"({"include": ["../secret.json"]})", "/include/0",
        "expected the path of an asset file inside the content folder"),
      D("error inside an included file", R"({"include": ["assets/bad.json"]})", "/assets/sprites/0/size",
        "expected [x, y], got a string", "assets/bad.json"),
      D("duplicate asset", R"({"include": ["assets/ok.json"], "assets": {"clips": [{"name": "hoof"}]}})",
        "/assets/clips/0", "clip 'hoof' is already defined in assets/ok.json at /assets/clips/0"),
      D("sprite of an unknown texture", R"({"assets": {"sprites": [{"name": "s", "texture": "none"}]}})",
        "/assets/sprites/0/texture", "no texture named 'none'"),
      D("unknown sprite shape", R"({"assets": {"sprites": [{"name": "s", "shape": "heart"}]}})",
        "/assets/sprites/0/shape", "expected a shape: box, star, disc or diamond"),
      D("sprite caption not words", R"({"assets": {"sprites": [{"name": "s", "caption": 3}]}})",
        "/assets/sprites/0/caption", "expected the words the placeholder shows, got an integer"),
      D("duplicate key", R"({"objects": [{"name": "a", "name": "b"}]})", "/objects/0/name",
        "key 'name' is given twice in one object"),
  };
  // The include cases need these two files in place before the loop: bad.json holds the error that
  // must be reported under its own name, and ok.json defines the clip "hoof" that a scene then
  // defines again. "assets/none.json" is deliberately not written.
  TempContent content;
  content.write("assets/bad.json", R"({"assets": {"sprites": [{"name": "s", "size": "big"}]}})");
  content.write("assets/ok.json", R"({"assets": {"clips": [{"name": "hoof", "length": 2}]}})");
  for (const Case& k : cases) {
    const auto findings = checkText(content, k.text);
    // Exactly one finding is required, so one mistake must not bring follow-up errors with it. The
    // assertion also ends the test before findings[0] is read from an empty list.
    ASSERT_EQ(findings.size(), 1u) << k.what << "\n" << joinLines(findings);
    EXPECT_EQ(findings[0].file, k.file) << k.what;
    EXPECT_EQ(findings[0].path, k.path) << k.what;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with". This lets the rows leave out the long lists of fields or operations at the
    // end of a message.
    EXPECT_EQ(findings[0].message.rfind(k.message, 0), 0u) << k.what << ": " << findings[0].message;
  }
}

// Five mistakes in two objects must all be reported together, in the order in which they stand in
// the text, and still leave no build.
TEST(ContentErrors, EveryErrorOfAFileInOnePassAndNothingBuilt) {
  TempContent content;
  const auto findings = checkText(content, R"({
    "objects": [
      {"name": "A", "components": [{"type": "Kitchen", "count": "x", "mood": "Angry", "nope": 1}]},
      {"name": "B", "layer": "Water", "components": [{"type": "Ghost"}]}
    ]})");
  EXPECT_EQ(joinLines(findings),
            "error: scenes/t.json:3:65: /objects/0/components/0/count: expected an integer, got a string\n"
            "error: scenes/t.json:3:78: /objects/0/components/0/mood: unknown member 'Angry' of Mood (members: "
            "Calm, Alert, Panic)\n"
            "error: scenes/t.json:3:95: /objects/0/components/0/nope: unknown field 'nope' of Kitchen (fields: "
            "flag, count, speed, title, mood, size, offset, tint, target, label, icon, clip, material, texture, "
            "stage, stages, dialogs, markers, onClick)\n"
            "error: scenes/t.json:4:30: /objects/1/layer: unknown layer 'Water' (layers: Default, Ignore Raycast, "
            "Horse)\n"
            "error: scenes/t.json:4:63: /objects/1/components/0/type: unknown component type 'Ghost'\n");
}

TEST(ContentErrors, MalformedJsonGivesLineAndColumn) {
  struct Bad {
    const char* text;
    int line, column;
    const char* message;
  };
  const Bad cases[] = {
      {"{\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}", 3, 18, "expected a key in double quotes, got '}'"},
      {"{\"objects\": [\n", 2, 1, "unexpected end of file"},
      {"{\"objects\": [{\"name\": \"a\" \"tag\": 1}]}", 1, 27, "expected ',' or '}', got '\"'"},
      {"{\"objects\": tru}", 1, 13, "expected a value, got 't'"},
      {"{\"objects\": [01]}", 1, 14, "invalid number"},
      {"{\"objects\": []} x", 1, 17, "unexpected 'x' after the end of the document"},
      {"{\"a\": \"line\nbreak\"}", 1, 12, "a line break or control character inside a string"},
      {"{\"a\": \"\\q\"}", 1, 8, "unknown escape '\\q'"},
      {"{\"a\": \"\\ud800\"}", 1, 8, "a \\u escape of half a surrogate pair"},
      {"{\"a\": \"\xC3\x28\"}", 1, 8, "text that is not valid UTF-8"},
      {"{\"a\": 1} /* never closed", 1, 10, "a comment that is never closed"},
      {"  // only a comment\n", 2, 1, "the file holds no value"},
  };
  TempContent content;
  for (const Bad& b : cases) {
    const auto findings = checkText(content, b.text);
    ASSERT_EQ(findings.size(), 1u) << b.text;
    EXPECT_EQ(findings[0].line, b.line) << b.text;
    EXPECT_EQ(findings[0].column, b.column) << b.text;
    // The rows leave out the common prefix "malformed JSON: ", which is put in front of each
    // expected message here.
    EXPECT_EQ(findings[0].message.rfind(std::string("malformed JSON: ") + b.message, 0), 0u)
        << b.text << " -> " << findings[0].message;
  }
  // Malformed text has no JSON path, so the printed finding goes straight from the position to the
  // message.
  EXPECT_EQ(checkText(content, "{\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}")[0].toString(),
            "error: scenes/t.json:3:18: malformed JSON: expected a key in double quotes, got '}'");
  // A NUL byte is not the end of the text.
  const auto nul = checkText(content, std::string("{\"objects\": []}\0{}", 18));
  // The length 18 above counts the 15 characters of the document, the NUL and the two after it.
  // Without it the string would be cut at the NUL and the text would be valid.
  ASSERT_EQ(nul.size(), 1u);
  EXPECT_EQ(nul[0].message, "malformed JSON: unexpected byte 0x00 after the end of the document");
}

TEST(ContentErrors, EscapesAndNumbersReadAsWritten) {
  TempContent content;
  std::vector<Finding> findings;
  auto build = prepareSceneText(content.dir(), "scenes/t.json", R"({"objects": [{"name": "K", "components": [
      {"type": "Kitchen", "title": "tab\tquote\" \u00e9 \ud83d\udc0e \/", "speed": -1.5e-3, "count": -2147483648,
       "dialogs": ["\u00e9", "é"]}]}]})",
                                testRegistry(), Catalogue{}, findings);
  ASSERT_TRUE(build) << joinLines(findings);
  World world;
  {
    // The Assembly lives just for the build: the block closes before the world is searched below.
    World::Assembly a(world);
    build->build(world);
  }
  const Kitchen* k = world.find("K")->getComponent<Kitchen>();
  EXPECT_EQ(k->title, "tab\tquote\" \xC3\xA9 \xF0\x9F\x90\x8E /");
  EXPECT_FLOAT_EQ(k->speed, -1.5e-3f);
  EXPECT_EQ(k->count, -2147483648);
  // The first entry is written as an escape and the second as the letter itself, and both must
  // give the same bytes.
  EXPECT_EQ(k->dialogs[0], k->dialogs[1]);
}

TEST(ContentErrors, CommentsAreAllowedAndBracketsInsideThemOrStringsDoNotCount) {
  TempContent content;
  std::vector<Finding> findings;
  // 500 brackets are more than the 200 levels allowed, so the scene loads only if the depth count
  // skips line comments, block comments and strings. The last comment ends with a lone carriage
  // return; if that did not end it, the comment would swallow the scene that follows.
  const std::string deepInComments =
      "// " + std::string(500, '[') + "\n/* " + std::string(500, '{') + " */\n// ends at a carriage return\r";
  auto build = prepareSceneText(content.dir(), "scenes/t.json",
                                deepInComments + R"({"objects": [{"name": ")" + std::string(500, '[') + R"("}]})",
                                testRegistry(), Catalogue{}, findings);
  EXPECT_TRUE(build) << joinLines(findings);
}

TEST(ContentErrors, DeepNestingIsRefusedBeforeParsing) {
  TempContent content;
  const std::string deep = R"({"objects": [{"name": "a", "components": [{"type": "Kitchen", "dialogs": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
  const auto findings = checkText(content, deep);
  ASSERT_EQ(findings.size(), 1u);
  // The column follows from the limit. The 73 characters before the run open five levels, so the
  // first "[" of the run, at column 74, is level 6 and level 201 stands at 74 + 195 = 269.
  EXPECT_EQ(findings[0].toString(), "error: scenes/t.json:1:269: nested deeper than 200 levels");

  // Deep but under the bound: an ordinary type error, no crash.
  const std::string nested = R"({"objects": [{"name": "a", "components": [{"type": "Kitchen", "dialogs": )" +
                             std::string(150, '[') + std::string(150, ']') + "}]}]}";
  // Here the depth is 5 + 150 = 155 levels, so the text is parsed and the fault lies in the type:
  // the first element of dialogs is a list where a string belongs.
  const auto typed = checkText(content, nested);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].path, "/objects/0/components/0/dialogs/0");

  // A deep object hierarchy within the bound loads.
  std::string chain;
  // Each turn opens two levels, an object and its children list. With the outer two and the leaf
  // that makes 60 * 2 + 3 = 123, below the limit of 200.
  for (int i = 0; i < 60; ++i) chain += R"({"name": "n", "children": [)";
  chain += R"({"name": "leaf"})";
  for (int i = 0; i < 60; ++i) chain += "]}";
  std::vector<Finding> ok;
  auto build = prepareSceneText(content.dir(), "scenes/t.json", R"({"objects": [)" + chain + "]}", testRegistry(),
                                Catalogue{}, ok);
  ASSERT_TRUE(build) << joinLines(ok);
  World world;
  {
    World::Assembly a(world);
    build->build(world);
  }
  // The path starts with one "n" and gains 59 more, matching the 60 nested objects above the leaf.
  std::string path = "n";
  for (int i = 1; i < 60; ++i) path += "/n";
  EXPECT_TRUE(world.find(path + "/leaf"));
}

// A mistake anywhere in the catalogue, even in its layers or assets, must leave the scene list
// empty. The first row, for instance, also loses the first scene named A, although only the second
// is at fault.
TEST(ContentErrors, CatalogueProblemsLeaveNoScenes) {
  struct CatCase {
    const char* text;
    const char* path;
    const char* message;
  };
  const CatCase cases[] = {
      {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})", "/scenes/1/name",
       "scene 'A' is listed twice"},
      {R"({"scenes": [{"name": "A", "file": "/etc/a.json"}]})", "/scenes/0/file",
       "'/etc/a.json' must be a path inside the content folder"},
      {R"({"scenes": [{"name": "A"}]})", "/scenes/0", "a scene needs a file"},
      {R"({"scenes": [], "layers": {"2": "Water"}})", "/layers/2", "layer 2 is always 'Ignore Raycast'"},
      {R"({"scenes": [], "layers": {"40": "Water"}})", "/layers/40", "layer '40' is not a number from 0 to 31"},
      {R"({"scenes": [], "layers": {"8": "Water", "9": "Water"}})", "/layers/9",
       "layer name 'Water' is already layer 8"},
      {R"({"scenes": [], "assets": ["a.json", "a.json"]})", "/assets/1", "asset file 'a.json' is listed twice"},
      {R"({"scene": []})", "/scene", "unknown key 'scene'"},
  };
  for (const CatCase& k : cases) {
    std::vector<Finding> findings;
    const Catalogue cat = parseCatalogue(k.text, findings);
    EXPECT_TRUE(cat.scenes.empty()) << k.text;
    // Unlike in the scene table, a row may give more than one finding; only the first is compared.
    ASSERT_FALSE(findings.empty()) << k.text;
    EXPECT_EQ(findings[0].path, k.path) << k.text;
    EXPECT_EQ(findings[0].message.rfind(k.message, 0), 0u) << k.text << ": " << findings[0].message;
  }
  // The accepted counterpart: naming layer 0 "Default" repeats the built-in name and is no error,
  // while layer 2 keeps its name without being listed.
  std::vector<Finding> findings;
  const Catalogue cat = parseCatalogue(R"({"scenes": [{"name": "A", "file": "scenes/a.json"}],
                                           "layers": {"8": "Horse", "0": "Default"}})",
                                       findings);
  EXPECT_TRUE(findings.empty()) << joinLines(findings);
  EXPECT_EQ(cat.sceneIndex("A"), 0);
  EXPECT_EQ(cat.layers.nameToLayer("Horse"), 8);
  EXPECT_EQ(cat.layers.nameToLayer("Ignore Raycast"), 2);
}

}  // namespace
