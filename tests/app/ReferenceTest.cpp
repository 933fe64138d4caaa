/*
 * Checks the reference of component types, which is generated from the registry, for completeness
 * and against the page kept with the content. The tests share one registry, filled with the
 * platform's types and then the game's when it is first asked for. From it come the lists of types
 * without descriptions or rule summaries, the Markdown compared with the page, and the text for a
 * single type. Adding or changing a registered type can therefore fail a test here until it is
 * described and the page is written anew.
 */
#include "horse-game/Reference.h"

#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const platform::Registry& registry() {
  static platform::Registry r;
  // The comma expression registers both sets of types while this static is initialised, which C++
  // does once. Later calls get the filled registry back without registering the types twice.
  static const bool once = (platform::register_platform(r), game::register_game(r), true);
  (void)once;
  return r;
}

TEST(Reference, EveryRegisteredTypeDescribesItself) {
  std::string missing;
  // The names are gathered before the check, so one failure lists all the types to fix.
  for (const std::string& name : app::undescribedTypes(registry())) missing += " " + name;
  EXPECT_EQ(missing, "") << "these component types give no description where they register:" << missing
                         << "\nAdd r.describe(\"what it does, in one line\") to each type's reflect(), next to its "
                            "fields.";
  std::string bare;
  for (const std::string& name : app::typesWithUnsummarisedRules(registry())) bare += " " + name;
  EXPECT_EQ(bare, "") << "these component types have a content rule without a summary:" << bare
                      << "\nWrite r.rule(\"what it asks of the content, in one line\", check).";
}

TEST(Reference, TheCheckedInPageIsCurrent) {
  // Opened as binary because the page is compared byte for byte. A page that cannot be opened
  // reads as empty and is then reported as out of date.
  std::ifstream in(std::string(HG_CONTENT_DIR) + "/COMPONENTS.md", std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  const std::string want = app::referenceMarkdown(registry());
  if (page.str() == want) return;
  // The first line that differs says what changed.
  std::istringstream a(page.str()), b(want);
  std::string la, lb;
  int line = 0;
  while (true) {
    ++line;
    // Both lines are read on each pass, before either result is tested, so the two texts stay in
    // step. If they differ only in a final newline they run out together, and the line named is
    // one past the last.
    const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha || !hb || la != lb) break;
  }
  ADD_FAILURE() << "content/COMPONENTS.md is out of date (line " << line << ": has \"" << la << "\", the registry "
                << "gives \"" << lb << "\").\nRun: build/dev/apps/horse-game types --markdown -o content/COMPONENTS.md";
}

TEST(Reference, ATypeShowsItsFieldsOperationsEnumsRecordsAndRules) {
  const std::string text = app::referenceText(registry(), "gameManager");
  for (const char* part : {"gameManager - The gameplay scene's manager", "    letterPause", "0.1\n",
                           "AllLevelsData         list of LevelsData", "OnMountStats(bool)",
                           "LoadingScreen(text, float) (names a scene)",
                           "enum GameMode: FreMode, StoryMode, Equestrain",
                           "record LevelsData: horseType (HorseType), IfLevelConsistTime (bool)",
                           "rule: a level against the clock (IfLevelConsistTime) has a LevelsTime above 0",
                           "rule: each level tree holds a task sequencer"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // An unknown name gives an empty text, even when it is one letter away from a real one.
  EXPECT_EQ(app::referenceText(registry(), "gameManagr"), "");
  const std::string button = app::referenceText(registry(), "Button");
  EXPECT_NE(button.find("events: onClick"), std::string::npos) << button;
}

}  // namespace
