/*
 * Checks scenario scripts from text to report. A script is parsed into steps of words with their
 * line numbers, then run against a Session while a report goes to a stream. Malformed text fails
 * in the parser, a failed step is counted and the run continues, and an unknown step ends the run.
 */
#include "horse-game/Scenario.h"
#include "horse-game/Session.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ScenarioParse, QuotedWordsKeepSpacesAndCommentsAndBlankLinesGo) {
  app::ScenarioFile file;
  std::string error;
  ASSERT_TRUE(app::parseScenario("t.scn", "# heading\n\nexpect text A/B == \"two words # not a comment\"\n  wait 1  # rest\n",
                                 file, error));
  ASSERT_EQ(file.steps.size(), 2u);
  EXPECT_EQ(file.steps[0].line, 3);
  EXPECT_EQ(file.steps[0].words,
            (std::vector<std::string>{"expect", "text", "A/B", "==", "two words # not a comment"}));
  EXPECT_EQ(file.steps[1].words, (std::vector<std::string>{"wait", "1"}));
  // The newline ends the quote, and the error names the file and its line, counted from 1.
  EXPECT_FALSE(app::parseScenario("t.scn", "expect log \"open\n", file, error));
  EXPECT_EQ(error, "t.scn:1: unterminated quote");
}

TEST(ScenarioRun, FailedExpectationsNameTheirLineAndTheRunGoesOn) {
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  app::Session session(std::move(settings));
  app::ScenarioFile file;
  std::string error;
  ASSERT_TRUE(app::parseScenario("check.scn",
                                 "start 09_StoryMode\n"
                                 "frames 2\n"
                                 "expect gameManager.gameStatus == GamePlaying\n"
                                 "expect active Canvas/Story\n"
                                 "click Canvas/Nowhere\n"
                                 "expect prefs Level_Number == 1\n",
                                 file, error));
  std::ostringstream out;
  const app::ScenarioResult r = app::runScenario(session, file, out);
  EXPECT_EQ(r.steps, 6);
  EXPECT_EQ(r.failures, 2);
  const std::string text = out.str();
  EXPECT_NE(text.find("check.scn:3: failed: expect gameManager.gameStatus == GamePlaying"), std::string::npos);
  // The report also gives the actual value, beside the step that failed.
  EXPECT_NE(text.find("gameManager.gameStatus is Start"), std::string::npos);
  EXPECT_NE(text.find("check.scn:5: failed: click Canvas/Nowhere"), std::string::npos);
  EXPECT_NE(text.find("last timeline entries"), std::string::npos);
}

TEST(ScenarioRun, AnUnknownStepStopsTheFile) {
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  app::Session session(std::move(settings));
  app::ScenarioFile file;
  std::string error;
  // Parsing succeeds because the parser does not check step names; `gallop` is refused when it is
  // run.
  ASSERT_TRUE(app::parseScenario("bad.scn", "gallop now\nstart 09_StoryMode\n", file, error));
  std::ostringstream out;
  const app::ScenarioResult r = app::runScenario(session, file, out);
  EXPECT_EQ(r.failures, 1);
  // The unknown step counts as a step and as a failure. Had the `start` line run too, this would
  // be 2.
  EXPECT_EQ(r.steps, 1);
  EXPECT_NE(out.str().find("unknown step `gallop`"), std::string::npos);
}

}  // namespace
