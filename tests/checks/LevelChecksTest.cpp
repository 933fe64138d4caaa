// Broken copies of the bundled content: each mistake that used to pass validation and
// break the level at run time gives exactly one finding, naming the object.
#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Registry.h"
#include "platform/content/Validate.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// One replacement in a content file's raw text. The match is byte for byte, so `from` has to
// repeat the file's own spacing and, where it spans lines, its line breaks and indentation.
struct Edit {
  // Relative to the root of the content directory.
  const char* file;
  const char* from;  // must occur exactly once
  const char* to;
};

// A private copy of the whole content directory that lives as long as the object. Edits go to the
// copy, so the bundled files stay as they are for the next case and for other tests.
class BrokenCopy {
 public:
  BrokenCopy() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes that run side by side apart, and the counter does the
    // same for copies within one process: process 4711 would make hg-checks-4711-0, then
    // hg-checks-4711-1.
    dir_ = fs::temp_directory_path() / ("hg-checks-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process with the same id may have left its directory behind. The recursive copy has no
    // overwrite option, so it would throw on the first file already there.
    fs::remove_all(dir_);
    fs::copy(HG_CONTENT_DIR, dir_, fs::copy_options::recursive);
  }
  ~BrokenCopy() {
    std::error_code ec;
    // The overload with an error code reports a failed removal instead of throwing. An exception
    // leaving the destructor would end the whole test program.
    fs::remove_all(dir_, ec);
  }
  // The object owns its directory: a second one with the same path would delete it while the first
  // still used it.
  BrokenCopy(const BrokenCopy&) = delete;
  BrokenCopy& operator=(const BrokenCopy&) = delete;

  // False when `from` is not in the file exactly once (the bundled content moved on).
  bool apply(const Edit& e) const {
    std::ifstream in(dir_ / e.file);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened reads as empty text, so the search below misses and the edit
    // counts as not applied.
    std::string s = text.str();
    const std::size_t at = s.find(e.from);
    // The second search starts one character after the first hit, so an overlapping occurrence
    // counts as a second one too. On false nothing has been written.
    if (at == std::string::npos || s.find(e.from, at + 1) != std::string::npos) return false;
    s.replace(at, std::string(e.from).size(), e.to);
    // The stream is a temporary that closes at the end of this statement. The new text is
    // therefore on disk before a second edit of the same file, or the validation, reads it.
    std::ofstream(dir_ / e.file, std::ios::binary) << s;
    return true;
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Built at the first call and shared by the tests in this file. The comma expression registers the
// platform's types and then the game's, and the static makes that happen once, since a second call
// must not register them again.
platform::Registry& gameRegistry() {
  static platform::Registry r;
  static const bool once = (platform::register_platform(r), game::register_game(r), true);
  (void)once;
  return r;
}

// One line per finding. The tests compare or print this text so that a failure shows what was
// found and not just a count.
std::string lines(const std::vector<platform::Finding>& findings) {
  std::string s;
  for (const auto& f : findings) s += f.toString() + "\n";
  return s;
}

constexpr const char* kFarm = "scenes/farm.json";

// One mistake and what validation has to say about it. The edits are applied in order to one fresh
// copy.
struct Case {
  const char* name;
  std::vector<Edit> edits;
  const char* object;   // the scene path the finding names
  const char* message;  // a part of its message
  // A fault of the shared farm is found once per gameplay scene whose counts in the
  // message differ (the free ride has more checkpoints than the others).
  std::size_t findings = 1;
  // A slip in the shared farm that each mode's own zones feel too: a finding per file and
  // count (`findings` aside), all with the message, one of them naming the object.
  bool everyFile = false;
};

// This is also the baseline for the cases below: with no finding in the untouched content,
// whatever a broken copy reports comes from its edits.
TEST(LevelChecks, BundledContentIsClean) { EXPECT_EQ(lines(platform::validate(HG_CONTENT_DIR, gameRegistry())), ""); }

// Each case gets its own copy, its edits and a full validation of all the content, so a side
// effect in another file shows up as a surplus finding.
TEST(LevelChecks, EachBrokenCopyGivesOneFindingNamingTheObject) {
  // Some cases need two edits to leave a single fault. The island is 1 high and centred at y = 4,
  // so its top is at 4.5, exactly where the level-complete zone is moved: the zone is on the mesh
  // but has no way to it. For the story texts, dropping the last entry would leave a comma before
  // the closing bracket, so the second edit removes that comma and the file still parses with 9
  // entries.
  const Case cases[] = {
      {"checkpoint off the mesh (inside the barn)",
       {{kFarm, R"("position": [-30, 0, -18])", R"("position": [10, 0, 12])"}},
       "(Levels/Level3/Trail/TrailPoints/Point1)",
       "checkpoint 'Point1' of level 3 is off the navigation mesh"},
      {"level-complete zone on an island the paths do not reach",
       {{kFarm, R"({"name": "Navigation", "components": [)",
         R"({"name": "Island", "position": [60, 4, 60], "components": [{"type": "NavWalkable", "size": [8, 1, 8]}]},
            {"name": "Navigation", "components": [)"},
        {kFarm, R"("name": "LevelComplete", "position": [2, 0, -34])",
         R"("name": "LevelComplete", "position": [60, 4.5, 60])"}},
       "(Levels/Level3/Home/LevelComplete)",
       "level-complete zone 'LevelComplete' of level 3 cannot be reached on the navigation mesh from the level's "
       "start marker 'Start3'"},
      {"start marker off the mesh",
       {{kFarm, R"("id": "start2", "name": "Start2", "position": [-30, 0.05, 0])",
         R"("id": "start2", "name": "Start2", "position": [-22, 0.05, -6])"}},
       "(Markers/Start2)",
       "the start marker 'Start2' of level 2 is off the navigation mesh"},
      {"the tag the checkpoints wait for is misspelt on the horse's probe",
       {{kFarm, R"("tag": "Finish", "position": [0, 1, 0])", R"("tag": "Finsh", "position": [0, 1, 0])"}},
       "(Levels/Level3/Trail/TrailPoints/Point0)",
       "waits for a collider tagged 'Finish', but no collider in the scene carries that tag", 0, true},
      {"a checkpoint without the chain's tag",
       {{kFarm, R"("id": "cp1", "name": "Point1", "tag": "CP")", R"("id": "cp1", "name": "Point1", "tag": "Cp")"}},
       "(Levels/Level3/Trail/TrailPoints/Point1)",
       "CheckTriggers: acts only on an object tagged 'CP'; 'Point1' is "
       "tagged 'Cp'"},
      {"a task zone whose collider is not a trigger",
       {{kFarm, R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4], "center": [0, 1.5, 0]},
            {"type": "TaskOnTrigger", "StoryMode": true, "Confettis")",
         R"({"type": "BoxCollider", "isTrigger": false, "size": [4, 3, 4], "center": [0, 1.5, 0]},
            {"type": "TaskOnTrigger", "StoryMode": true, "Confettis")"}},
       "(Levels/Level1/RideToTheBarn/BarnZone)",
       "the BoxCollider of 'BarnZone' is not a trigger"},
      {"a timed level with no time",
       {{"scenes/10_EquestrainMode.json", R"("IfLevelConsistTime": true, "LevelsTime": 48)",
         R"("IfLevelConsistTime": true, "LevelsTime": 0)"}},
       "(GameManager)",
       "AllLevelsData[4].LevelsTime: level 5 runs against the clock but its time is 0"},
      {"a level tree without a task sequencer",
       {{kFarm, R"({"name": "Level2", "active": false, "components": [{"type": "TaskController", "Fader": "#fader"}],)",
         R"({"name": "Level2", "active": false,)"}},
       "(Levels/Level2)",
       "level 2's tree 'Level2' holds no TaskController"},
      {"two tasks active at the start",
       {{kFarm, R"({"name": "FarGate", "active": false,)", R"({"name": "FarGate",)"}},
       "(Levels/Level2)",
       "2 tasks are active at the start ('Meadow', 'FarGate')"},
      {"the first task inactive",
       {{kFarm, R"({"name": "WarmUp", "components")", R"({"name": "WarmUp", "active": false, "components")"}},
       "(Levels/Level1)",
       "the first task 'WarmUp' is inactive"},
      {"a level-complete zone misspelt",
       {{kFarm, R"("name": "LevelComplete", "position": [2, 0, -34])",
         R"("name": "LevelComplet", "position": [2, 0, -34])"}},
       "(Levels/Level3/Home/LevelComplet)",
       "did you mean 'LevelComplete'?"},
      {"mission texts shorter than the level table",
       {{"scenes/10_EquestrainMode.json", R"("#eqMission9", "#eqMission10"])", R"("#eqMission9"])"}},
       "(GameManager)",
       "gameManager.MissionText: has 9 entries but the level table has 10"},
      {"story texts shorter than the level table",
       {{"scenes/08_GamePlay.json", R"(        "Free ride: the pond trail.")", ""},
        {"scenes/08_GamePlay.json", R"("Free ride: the meadow and the far gate, against the clock.",)",
         R"("Free ride: the meadow and the far gate, against the clock.")"}},
       "(GameManager)",
       "gameManager.StoryTxt: has 9 entries but the level table has 10"},
      {"an unknown enum member",
       {{"scenes/09_StoryMode.json", R"("gameMode": "StoryMode")", R"("gameMode": "StoryMod")"}},
       "",
       "unknown member 'StoryMod' of GameMode: did you mean 'StoryMode'?"},
      {"an unknown operation",
       {{kFarm, R"("op": "OK_Objective")", R"("op": "OK_Objectve")"}},
       "",
       "did you mean 'OK_Objective'?"},
      {"an unknown component type",
       {{kFarm, R"({"type": "AutoTaskUpdate", "Delay": 2})", R"({"type": "AutoTaskUpdat", "Delay": 2})"}},
       "",
       "unknown component type 'AutoTaskUpdat': did you mean 'AutoTaskUpdate'?"},
      {"a navigation cell of no size",
       {{kFarm, R"("maxClimb": 0.4, "cellSize": 0.3})", R"("maxClimb": 0.4, "cellSize": 0})"}},
       "(Navigation)",
       "NavMeshSettings.cellSize: must be above 0, got 0"},
      {"a negative navigation cell",
       {{kFarm, R"("maxClimb": 0.4, "cellSize": 0.3})", R"("maxClimb": 0.4, "cellSize": -0.3})"}},
       "(Navigation)",
       "NavMeshSettings.cellSize: must be above 0, got -0.3"},
      {"a link the device would refuse",
       {{kFarm, R"("type": "gameManager", "op": "Setting"})",
         R"("type": "gameManager", "op": "OpenUrl", "arg": "file:///etc/passwd"})"}},
       "",
       "onClick[0].arg: OpenUrl: the link's scheme \"file\" would be refused"},
      {"a position past a float",
       {{kFarm, R"("position": [-30, 0, -18])", R"("position": [1e308, 0, -18])"}},
       "",
       "[x, y, z]: element 0 (1e+308) is out of range"},
      {"one bad catalogue entry",
       {{"catalogue.json", R"("kind": "menu", "aliases": ["MainMenu"])",
         R"("kind": "menuu", "aliases": ["MainMenu"])"}},
       "",
       "/scenes/2/kind: unknown kind 'menuu'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that the directory goes away after each case and mistakes do not
    // pile up.
    BrokenCopy copy;
    bool applied = true;
    // `apply` stands first in the condition, so the remaining edits are still tried after one has
    // failed, and one failure is enough to make the result false.
    for (const Edit& e : c.edits) applied = copy.apply(e) && applied;
    // Leaves the whole test, not just this case: an edit that did not apply would make the checks
    // below judge the wrong content.
    ASSERT_TRUE(applied) << "the bundled content no longer holds the text this case changes";
    const auto findings = platform::validate(copy.dir(), gameRegistry());
    // The number of findings is left open here. There must be at least one, all must be errors
    // with the expected message, and one or more must name the object.
    if (c.everyFile) {
      ASSERT_FALSE(findings.empty());
      bool named = false;
      for (const auto& f : findings) {
        const std::string line = f.toString();
        EXPECT_TRUE(f.isError()) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        // Collected over the loop, because findings from the other files name their own objects.
        named = named || line.find(c.object) != std::string::npos;
      }
      EXPECT_TRUE(named) << lines(findings);
      continue;
    }
    // The count is exact, so a follow-on finding caused by the same mistake fails the case. It
    // stops here because the loop below would pass on an empty list without checking anything.
    ASSERT_EQ(findings.size(), c.findings) << lines(findings);
    for (const auto& finding : findings) {
      const std::string line = finding.toString();
      EXPECT_TRUE(finding.isError()) << line;
      EXPECT_NE(line.find(c.object), std::string::npos) << line;
      EXPECT_NE(line.find(c.message), std::string::npos) << line;
      // Lines count from 1, so this demands a real place in the file.
      EXPECT_GT(finding.line, 0) << line;
    }
  }
}

// A rule of the catalogue as a whole: its finding, too, names the object and the line.
TEST(LevelChecks, AGameplaySceneWithFewerRidersThanTheSelectionOffersIsPlacedAtItsList) {
  BrokenCopy copy;
  // Takes the third rider out of the shared farm and leaves two. The scene is valid taken alone;
  // the fault shows only against the rider screen.
  ASSERT_TRUE(copy.apply({kFarm, R"("Players": ["#rider0", "#rider1", "#rider2"])", R"("Players": ["#rider0", "#rider1"])"}));
  const auto findings = platform::validate(copy.dir(), gameRegistry());
  ASSERT_EQ(findings.size(), 1u) << lines(findings);
  const std::string line = findings.front().toString();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the finding has to be an error placed in the farm's file, where the list is written.
  EXPECT_EQ(line.rfind("error: scenes/farm.json:", 0), 0u) << line;
  EXPECT_NE(line.find("/Players (GameManager): gameManager.Players: holds 2 entries but the rider screen"),
            std::string::npos)
      << line;
}

}  // namespace
