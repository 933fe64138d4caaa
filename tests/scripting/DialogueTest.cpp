// The chat stepped by a key press, the text picked out of a container, and typed text,
// built from scene content.

#include "LevelUnderWay.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scripting_test;

// Gives the active states in the order of names, so they compare directly with a list of expected
// values. A name may be a path such as "Messages/M0", and it must exist because the result of
// find() is used unchecked.
std::vector<bool> shown(World& world, const std::vector<const char*>& names) {
  std::vector<bool> out;
  for (const char* n : names) out.push_back(world.find(n)->activeSelf());
  return out;
}

TEST(DialogueControllers, SpaceStepsThroughTheMessagesAndTheEndAdvancesTheTaskOnce) {
  LevelUnderWay s;
  World& w = s.l.world;
  ASSERT_TRUE(buildScene(w, R"({"objects": [
      {"name": "Chat", "components": [{"type": "DialogueControllers", "ChatMessagesContainer": "#messages"}]},
      {"id": "messages", "name": "Messages", "children": [
        {"name": "M0", "active": false}, {"name": "M1", "active": false}, {"name": "M2", "active": false}]}]})"));
  // The first message appears in the first frame, before any key is pressed.
  w.step();
  const std::vector<const char*> messages = {"Messages/M0", "Messages/M1", "Messages/M2"};
  EXPECT_EQ(shown(w, messages), (std::vector<bool>{true, false, false}));
  auto space = [&] {
    w.system<InputSystem>().driver().press("Space");
    // Three frames run for one press, yet the chat moves by one message, so a press is counted
    // once and not once per frame.
    w.runFrames(3);
  };
  space();
  EXPECT_EQ(shown(w, messages), (std::vector<bool>{false, true, false}));
  space();
  EXPECT_EQ(shown(w, messages), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(s.task(), 1);
  // The third press finds no further message: it ends the chat and moves the task from 1 to 2. The
  // fourth must not advance it again, and the last message stays visible throughout.
  space();
  EXPECT_EQ(s.task(), 2) << "the chat is over";
  EXPECT_EQ(log::count("Current Dialogue Has Been Completed"), 1u);
  space();
  EXPECT_EQ(s.task(), 2);
  EXPECT_EQ(shown(w, messages), (std::vector<bool>{false, false, true}));
}

TEST(CurrentText, ShowsTheChosenTextAloneHideHidesThemAllABadIndexShowsNone) {
  struct Case {
    const char* fields;
    std::vector<bool> texts;
    bool warned;
  };
  const Case cases[] = {
      {R"("ShowText": "Show", "TextNumToShow": 1)", {false, true, false}, false},
      {R"("ShowText": "Hide", "TextNumToShow": 1)", {false, false, false}, false},
      {R"("ShowText": "Show", "TextNumToShow": 3)", {false, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    World world;
    // Cleared for each case, so the warning count below covers this case alone.
    log::clear();
    ASSERT_TRUE(buildScene(world, std::string(R"({"objects": [
        {"name": "Picker", "components": [{"type": "CurrentText", "TextContainer": "#texts", )") +
                                      c.fields + R"(}]},
        {"id": "texts", "name": "Texts", "children": [{"name": "T0"}, {"name": "T1"}, {"name": "T2"}]}]})"));
    world.step();
    EXPECT_EQ(shown(world, {"Texts/T0", "Texts/T1", "Texts/T2"}), c.texts);
    EXPECT_EQ(log::count("Text index 3 is outside the 3 texts of 'Picker'"), c.warned ? 1u : 0u);
  }
}

TEST(TextTyper, TypesTheTextTheContentGaveOneLetterPerPause) {
  World world;
  ASSERT_TRUE(buildScene(world, R"({"objects": [
      {"name": "Note", "components": [{"type": "Text", "text": "Hey"}, {"type": "TextTyper", "letterPause": 0.5}]}]})"));
  auto* text = world.find("Note")->getComponent<Text>();
  // The first letter comes in the first frame without a pause. Each further one takes 0.5 s, so
  // "Hey" is complete after 1 s and the later run must add nothing.
  world.step();
  EXPECT_EQ(text->text, "H");
  world.run(0.5);
  EXPECT_EQ(text->text, "He");
  world.run(0.5);
  EXPECT_EQ(text->text, "Hey");
  world.run(2.0);
  EXPECT_EQ(text->text, "Hey");
}

}  // namespace
