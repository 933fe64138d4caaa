/*
 * Runs validate over small content directories and compares the findings as text, which pins down
 * their wording, places, severity and order together. One test mixes good, faulty, missing and
 * unlisted scenes, and the others cover an absent catalogue and control characters in a key.
 */
#include "TestSupport.h"

#include "platform/content/Validate.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content_test;

namespace {

TEST(ContentValidate, ChecksEveryScenePlusRulesRuleWarningsAndAssetWarnings) {
  TempContent content;
  content.write("catalogue.json", R"({
    "scenes": [{"name": "Good", "file": "scenes/Good.json"}, {"name": "Bad", "file": "scenes/Bad.json"},
               {"name": "Gone", "file": "scenes/Gone.json"}],
    "assets": ["assets/shared.json"]
  })");
  // Use is followed through assets: a scene names icon, and icon names wood, so neither is
  // reported. The sprite unused and the texture stone have no user, and stone's file is absent as
  // well.
  content.write("assets/shared.json", R"({"assets": {
    "textures": [{"name": "wood", "file": "textures/wood.png"}, {"name": "stone", "file": "textures/stone.png"}],
    "sprites": [{"name": "icon", "texture": "wood"}, {"name": "unused"}]
  }})");
  // An empty file is enough, as the expected findings say nothing about its contents.
  content.write("textures/wood.png", "");
  // Three Quotas give three outcomes: Board has 1 of 3 values, an error; Loose asks for -1, a
  // warning; Spare asks for 1 and has none. Spare writes no values key, so its error is placed at
  // the component itself.
  content.write("scenes/Good.json", R"({
    "objects": [{"name": "Board", "components": [{"type": "Quota", "needed": 3, "values": [1]}, {"type": "Probe"},
                                                  {"type": "Kitchen", "icon": "icon"}]},
                {"name": "Loose", "components": [{"type": "Quota", "needed": -1}]}],
    "templates": [{"name": "Spare", "components": [{"type": "Quota", "needed": 1}]}]
  })");
  content.write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Kitchen", "count": true}]}]})");
  content.write("scenes/Stray.json", R"({"objects": []})");
  journal().clear();

  const auto findings = validate(content.dir(), testRegistry());
  // Findings come scene by scene in catalogue order, then the assets, then the stray file.
  EXPECT_EQ(joinLines(findings),
            "error: scenes/Good.json:2:91: /objects/0/components/0/values (Board): Quota.values: needs 3 entries, "
            "has 1\n"
            "warning: scenes/Good.json:4:78: /objects/1/components/0/needed (Loose): Quota.needed: a quota below 0 "
            "asks for nothing\n"
            "error: scenes/Good.json:5:52: /templates/0/components/0 (__Templates/Spare): Quota.values: needs 1 "
            "entries, has 0\n"
            "error: scenes/Bad.json:1:72: /objects/0/components/0/count: expected an integer, got a boolean\n"
            "error: catalogue.json: /scenes/2/file: scene file 'scenes/Gone.json' not found\n"
            "warning: assets/shared.json: /assets/sprites/1: sprite 'unused' is not used by any scene\n"
            "warning: assets/shared.json: /assets/textures/1: texture 'stone' is not used by any scene\n"
            "warning: assets/shared.json: /assets/textures/1/file: texture 'stone': file 'textures/stone.png' not "
            "found\n"
            "warning: scenes/Stray.json: this scene file is not in the catalogue\n");
  EXPECT_TRUE(journal().empty());  // rules ran on a scratch build without hooks
}

TEST(ContentValidate, AMissingCatalogueIsOneError) {
  TempContent content;
  // An empty directory gives this one line and no further errors caused by it.
  EXPECT_EQ(joinLines(validate(content.dir(), testRegistry())),
            "error: catalogue.json: file not found or not readable\n");
}

}  // namespace

TEST(ContentValidate, ControlCharactersFromJsonEscapesAreEscapedInFindings) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})");
  content.write("scenes/A.json",
                R"({"objects": [{"name": "x", "bad\nerror: scenes/A.json:1:1: forged\u001b[2J": 1}]})");
  const auto findings = validate(content.dir(), testRegistry());
  ASSERT_EQ(findings.size(), 1u) << joinLines(findings);
  const std::string line = findings.front().toString();
  // A real newline would make one finding read as two, the second looking like an error of its
  // own.
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  EXPECT_NE(line.find("bad\\nerror: scenes/A.json:1:1: forged\\x1b[2J"), std::string::npos) << line;
}
