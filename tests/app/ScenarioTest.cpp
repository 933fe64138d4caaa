/*
 * Checks how scenario text is turned into steps, and how those steps run against a session on the
 * bundled content. The parser is called with or without a component registry; given one, it also
 * checks type, operation and field names, so a misspelt name is refused before anything runs. Run
 * tests send their text through one helper that parses, runs and returns the printed report, and
 * then look for phrases in that report. Many expected messages are compared word for word, so
 * rewording one in the parser or runner means changing it here too.
 */
#include "horse-game/Scenario.h"
#include "horse-game/Session.h"

#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Registry.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

app::SessionSettings settings() {
  app::SessionSettings s;
  s.contentDir = HG_CONTENT_DIR;
  s.memoryStore = true;
  return s;
}

// Parses against the session's own registry, runs the steps and returns what was printed; pass
// `result` to get the counts as well. The session belongs to the caller, who can inspect it
// afterwards or run another text on it. A parse error is recorded without stopping the helper,
// because gtest's fatal assertions cannot be used in a function that returns a value.
std::string runText(app::Session& session, const std::string& text, app::ScenarioResult* result = nullptr) {
  app::ScenarioFile file;
  std::string error;
  EXPECT_TRUE(app::parseScenario("t.scn", text, &session.registry(), file, error)) << error;
  std::ostringstream out;
  const app::ScenarioResult r = app::runScenario(session, file, out);
  if (result) *result = r;
  return out.str();
}

TEST(ScenarioParse, QuotedWordsKeepSpacesAndBackslashesAndCommentsAndBlankLinesGo) {
  app::ScenarioFile file;
  std::string error;
  // This form takes no registry, so only the splitting into words and the shape of the steps
  // matter here.
  ASSERT_TRUE(app::parseScenario("t.scn",
                                 "# heading\n\nexpect text A/B == \"two words # not a comment\"\n  wait 1  # rest\n"
                                 "expect text A/B ~ \"/^\\d+ \\\"M\\\" \\\\$/\"\n",
                                 file, error))
      << error;
  ASSERT_EQ(file.steps.size(), 3u);
  EXPECT_EQ(file.steps[0].line, 3);
  EXPECT_EQ(file.steps[0].words,
            (std::vector<std::string>{"expect", "text", "A/B", "==", "two words # not a comment"}));
  EXPECT_EQ(file.steps[1].words, (std::vector<std::string>{"wait", "1"}));
  EXPECT_EQ(file.steps[2].words.back(), "/^\\d+ \"M\" \\$/");
  EXPECT_FALSE(app::parseScenario("t.scn", "expect log \"open\n", file, error));
  EXPECT_EQ(error, "t.scn:1: unterminated quote");
}

TEST(ScenarioParse, EveryBadStepIsReportedWhenTheFileIsRead) {
  platform::Registry registry;
  // Without these two calls the registry would know no types, and the messages suggesting a near
  // name could not appear.
  platform::register_platform(registry);
  game::register_game(registry);
  app::ScenarioFile file;
  std::string error;
  EXPECT_FALSE(app::parseScenario("bad.scn",
                                  "start 09_StoryMode\n"
                                  "gallop now\n"
                                  "expect actve Canvas\n"
                                  "wait soon\n"
                                  "expect text Canvas ~ /[a/\n"
                                  "expect log count \"x\" == 2 since nowhere\n"
                                  "call gameManager.OnLevelCompleet\n"
                                  "set gameManagr.letterPause 1\n"
                                  "expect gameManager.LevelNumbr == 1\n"
                                  "ads consent=maybe\n"
                                  "key press Spacee\n"
                                  "expect fail gallop\n"
                                  "mark m\n"
                                  "expect timeline count log \"x\" >= 1 since m\n"
                                  "call gameManager.OnMountStats\n",
                                  &registry, file, error));
  EXPECT_EQ(error,
            "bad.scn:2: unknown step `gallop`\n"
            "bad.scn:3: `expect actve` is not a step; did you mean 'active'?\n"
            "bad.scn:4: expected a number of seconds (0 or more), got 'soon' (`wait SECONDS`)\n"
            "bad.scn:5: expected '==', got '~' (`expect text PATH == \"TEXT\"`); or '/[a/' is not a valid regular "
            "expression (`expect text PATH ~ /REGEX/`)\n"
            "bad.scn:6: no `mark nowhere` before this step (`expect log count \"LINE\" OP N [since MARK]`)\n"
            "bad.scn:7: gameManager has no operation 'OnLevelCompleet'; did you mean 'OnLevelComplete'? (`call "
            "TYPE.OPERATION [ARG] [ARG]`)\n"
            "bad.scn:8: unknown component type 'gameManagr'; did you mean 'gameManager'? (`set TYPE.FIELD VALUE`)\n"
            "bad.scn:9: gameManager has no field 'LevelNumbr'; did you mean 'LevelNumber'? (`expect TARGET OP VALUE "
            "[TOL]`); or 'gameManager.LevelNumbr' is not a look of an object (`expect PATH.LOOK OP VALUE...`)\n"
            "bad.scn:10: bad value \"maybe\" for \"consent\": expected granted, denied or error:TEXT (`ads "
            "KEY=VALUE...`)\n"
            "bad.scn:11: 'Spacee' is not a key name (`key press|hold|release KEY`)\n"
            "bad.scn:12: unknown step `gallop` (`expect fail STEP...`)\n"
            "bad.scn:15: gameManager.OnMountStats takes 1 argument(s), got 0 (`call TYPE.OPERATION [ARG] [ARG]`)");
}

// The forms looked for are the same wording that parse errors quote in brackets, such as the one
// for `call`.
TEST(ScenarioParse, TheUsageIsTheTableOfSteps) {
  const std::string usage = app::scenarioUsage();
  for (const char* form : {"fresh ", "mark NAME ", "expect log count \"LINE\" OP N [since MARK]",
                           "expect order KIND \"TEXT\" before KIND \"TEXT\" [since MARK]", "expect fail STEP...",
                           "call TYPE.OPERATION [ARG] [ARG]", "app pause|resume", "expect TARGET OP VALUE [TOL]"})
    EXPECT_NE(usage.find(form), std::string::npos) << form;
}

TEST(ScenarioRun, FailedExpectationsNameTheirLineAndTheRunGoesOn) {
  app::Session session(settings());
  app::ScenarioResult r;
  const std::string text = runText(session,
                                   "start 09_StoryMode\n"
                                   "frames 2\n"
                                   "expect gameManager.gameStatus == GamePlaying\n"
                                   "expect active Canvas/Story\n"
                                   "click Canvas/Nowhere\n"
                                   "expect prefs Level_Number == 1\n",
                                   &r);
  EXPECT_EQ(r.steps, 6);
  EXPECT_EQ(r.failures, 2);
  EXPECT_NE(text.find("t.scn:3: failed: expect gameManager.gameStatus == GamePlaying"), std::string::npos);
  EXPECT_NE(text.find("gameManager.gameStatus is Start"), std::string::npos);
  EXPECT_NE(text.find("t.scn:5: failed: click Canvas/Nowhere"), std::string::npos);
  EXPECT_NE(text.find("last timeline entries"), std::string::npos);
}

// One failing use of each newer expectation, with what it says.
TEST(ScenarioRun, EachExpectationSaysWhatItFound) {
  app::Session session(settings());
  app::ScenarioResult r;
  const std::string text = runText(session,
                                   "prefs set FirstPlay 1\n"
                                   "prefs set SceneNumber 2\n"
                                   "start 09_StoryMode\n"
                                   "frames 2\n"
                                   "mark m\n"
                                   "expect active-self Levels/Level2\n"
                                   "expect inactive-self Levels/Level1/RideToTheBarn/BarnZone\n"
                                   "expect disabled Levels/Level1/RideToTheBarn/BarnZone:TaskOnTrigger\n"
                                   "expect silent SoundsManager/RideMusic\n"
                                   "expect gone Levels/Level1\n"
                                   "expect Horse.position.x ~= 1 0.5\n"
                                   "expect Horse.position ~= \"0, 0, 0\"\n"
                                   "expect Markers/Start3.rotation.y == 60\n"
                                   "expect log count \"task updated called\" >= 1 since m\n"
                                   "expect timeline count active \"Canvas/Story on\" == 2\n"
                                   "expect order active \"Canvas/HUD on\" before active \"Canvas/Story on\"\n"
                                   "expect fail wait 0\n"
                                   "set gameManager.letterPause fast\n"
                                   "wait 0\n"
                                   "click Canvas/Story/OK\n"
                                   "expect order active \"Canvas/HUD on\" before active \"Canvas/Story on\"\n",
                                   &r);
  EXPECT_EQ(r.failures, 14) << text;
  for (const char* said : {
           "'Levels/Level2' has its own active flag clear (it is inactive in the hierarchy)",
           "'Levels/Level1/RideToTheBarn/BarnZone' has its own active flag set (it is inactive in the hierarchy)",
           "TaskOnTrigger on 'Levels/Level1/RideToTheBarn/BarnZone' is enabled",
           "the AudioSource on 'SoundsManager/RideMusic' is playing",
           "'Levels/Level1' is still there (inactive)",
           "Horse.position.x is 0",
           "Horse.position is (0, 0.05, -20)",
           "Markers/Start3.rotation.y is 300",
           "the line was logged 0 time(s) since m",
           "1 such entry",
           "no active entry holding \"Canvas/HUD on\" was recorded",
           "the step was expected to be refused, but it succeeded",
           "active \"Canvas/Story on\" came first",
       })
    EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
  // This value gets through the parser and is refused only when the step runs, unlike the switch
  // values in the table test further down, which are refused at parse time.
  EXPECT_NE(text.find("t.scn:18: failed: set gameManager.letterPause fast"), std::string::npos) << text;
}

TEST(ScenarioRun, FreshResetsTheServiceSettingsToo) {
  app::Session session(settings());
  // Here the reset comes from the `fresh` step itself, after consent was denied earlier in the
  // same text.
  runText(session, "ads rewarded=nofill consent=denied\nnetwork none\nfresh\n");
  EXPECT_EQ(session.settings().services.consent.outcome, platform::ConsentOutcome::Granted);
  // Denied is still in place once the run ends, so a run does not clean up after itself. The
  // Granted seen after the next text therefore comes from the reset at that text's start.
  runText(session, "ads consent=denied\n");
  EXPECT_EQ(session.settings().services.consent.outcome, platform::ConsentOutcome::Denied);
  runText(session, "wait 0\n");  // each file starts fresh
  EXPECT_EQ(session.settings().services.consent.outcome, platform::ConsentOutcome::Granted);
}

}  // namespace

TEST(ScenarioParse, NumbersAStepCannotHoldAreRefusedWithTheLine) {
  platform::Registry registry;
  platform::register_platform(registry);
  game::register_game(registry);
  struct Case {
    const char* step;
    const char* says;
  };
  // Each step is paired with a phrase its error must hold. 3000000000 is above 2147483647, the
  // largest 32-bit int, so it gets the range message, while 200000 fits an int and meets the
  // step's own limit. The two limits agree at 60 frames a second: 1800 x 60 = 108000.
  const Case cases[] = {
      {"wait 1e7", "a wait is limited to 1800 s"},
      {"frames 3000000000", "3000000000 is out of range"},
      {"frames 200000", "frames is limited to 108000"},
      {"frames -1", "expected 0 or more frames"},
      {"prefs set K 3000000000", "3000000000 is out of range"},
      {"set AnimalController.mounted maybe", "is a switch: expected true or false, got 'maybe'"},
      {"expect AnimalController.mounted == maybe", "is a switch: expected true or false, got 'maybe'"},
  };
  for (const Case& c : cases) {
    app::ScenarioFile file;
    std::string error;
    EXPECT_FALSE(app::parseScenario("n.scn", std::string("start 09_StoryMode\n") + c.step + "\n", &registry, file,
                                    error))
        << c.step;
    EXPECT_TRUE(error.starts_with("n.scn:2: ")) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  app::ScenarioFile file;
  std::string error;
  // The other side of each boundary: exactly 1800 s, exactly 108000 frames and the lowest 32-bit
  // int are accepted, and a switch may be written as 0 as well as true. The text is only parsed,
  // so the long waits cost no time.
  EXPECT_TRUE(app::parseScenario("ok.scn", "wait 1800\nframes 108000\nprefs set K -2147483648\n"
                                 "set AnimalController.mounted true\nexpect AnimalController.mounted == 0\n",
                                 &registry, file, error))
      << error;
}
