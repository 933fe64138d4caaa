// Scenario expectations on where objects stand and how they look, on the bundled farm.

#include "horse-game/Scenario.h"
#include "horse-game/Session.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Runs scenario text on the bundled content; what it prints goes to `out`.
app::ScenarioResult runText(const std::string& text, std::string& out) {
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  app::Session session(std::move(settings));
  app::ScenarioFile file;
  std::string error;
  EXPECT_TRUE(app::parseScenario("look.scn", text, file, error)) << error;
  std::ostringstream printed;
  const app::ScenarioResult r = app::runScenario(session, file, printed);
  out = printed.str();
  return r;
}

TEST(ScenarioLook, PositionsRotationsScalesAndColoursReadWithATolerance) {
  std::string text;
  const app::ScenarioResult r = runText(
      "start 09_StoryMode\n"
      "frames 2\n"
      "expect Horse.position ~= 0 0.05 -20\n"
      "expect Horse.position.z < -19\n"
      "expect Ground.rotation.x ~= 0.05 0.1\n"
      "expect Ground.rotation ~= 360 360 -720\n"  // the short way round
      "expect Ground.color ~= 0.35 0.55 0.25 1\n"
      "expect Ground.color[0].g ~= 0.5 0.06\n"
      "expect Canvas/Fader.alpha == 0\n"
      "expect Horse.scale ~= 1 1 2\n"       // fails
      "expect Horse.intensity > 0\n"        // fails
      "expect Ground.position.w == 0\n"     // fails
      "expect gameManager.gameStatus == Start\n",
      text);
  EXPECT_EQ(r.failures, 3) << text;
  EXPECT_NE(text.find("Horse.scale is (1, 1, 1)"), std::string::npos) << text;
  EXPECT_NE(text.find("'Horse' has no light"), std::string::npos) << text;
  EXPECT_NE(text.find("position has no part 'w' (parts: xyz)"), std::string::npos) << text;
}

}  // namespace
