// The splash of the start-up scene, built from scene content beside the advert manager.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "frontend/NoAdsScreen.h"
#include "frontend/Splash.h"

#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace game_test;

// Tests the start-up splash and the notice shown when consent is refused, both on a launched game.
// The splash content goes in through the startExtras hook, which must be set before launch; an
// observer counts the starts of its sound while the text is compared at fixed times. The notice
// test waits until the game reaches 01_NoAds, adds the screen there and checks both ways on to the
// main menu.
constexpr const char* kSplash = R"({
    "assets": {"clips": [{"name": "Letter", "length": 0.05}]},
    "objects": [
      {"name": "Splash", "components": [{"type": "Splash", "textComp": "#text"},
                                        {"type": "AudioSource", "playOnAwake": false, "clip": "Letter"}]},
      {"id": "text", "name": "Text", "components": [{"type": "Text", "text": "Splash"}]}]})";

struct Clicks : AudioObserver {
  int count = 0;
  // The condition adds 1 for a sound started by the Splash object and 0 for other notes.
  void soundChanged(const SoundNote& n) override { count += n.action == SoundAction::Start && n.source == "Splash"; }
};

TEST(Splash, TypesItsMessageLetterByLetterWithAClickEach) {
  Launch l("consentknown=1");
  l.startExtras = [](World& w) { buildScene(w, kSplash); };
  Clicks clicks;
  l.world.system<AudioSystem>().addObserver(&clicks);
  l.launch();
  Text* text = l.world.find("Text")->getComponent<Text>();
  // Half a frame short of 0.2 s; the next run of one frame ends half a frame past it, so the first
  // character is caught on time.
  l.world.run(0.2 - kFrame / 2);
  EXPECT_EQ(text->text, "Splash") << "nothing happens in the first 0.2 s";
  l.world.run(kFrame);
  EXPECT_EQ(text->text, " ");
  l.world.run(1.0);
  // Eleven characters, counting the leading space and the line break: one at 0.2 s and ten more in
  // the second after it, so one each 0.1 s.
  EXPECT_EQ(text->text, " LOADING\nPL");
  // The 24th character is due at 0.2 + 23 * 0.1 = 2.5 s, and this run ends at about 2.6 s.
  l.world.run(1.4);
  EXPECT_EQ(text->text, " LOADING\nPLEASE WAIT\n...");
  EXPECT_EQ(std::string(game::Splash::kMessage).size(), 24u);
  EXPECT_EQ(clicks.count, 24);
  // The observer is a local that is destroyed before the Launch, so it is taken out while the
  // pointer is still valid.
  l.world.system<AudioSystem>().removeObserver(&clicks);
}

}  // namespace

namespace {

TEST(NoAdverts, ConsentRefusedStillLeadsToTheMainMenu) {
  for (bool pressContinue : {false, true}) {
    SCOPED_TRACE(pressContinue ? "Continue" : "waited");
    Launch l("consent=denied");
    l.launch();
    ASSERT_TRUE(l.runUntil([&] { return l.world.activeSceneName() == "01_NoAds"; }));
    EXPECT_TRUE(buildScene(l.world, R"({"objects": [{"name": "Notice", "components": [
        {"type": "NoAdsScreen", "Delay": 3}]}]})"));
    l.world.step();
    if (pressContinue) l.world.find("Notice")->getComponent<game::NoAdsScreen>()->Continue();
    // After Continue two frames must be enough; without it the clock stops two frames short of the
    // 3 s Delay, so the notice is still up.
    l.world.run(pressContinue ? 2 * kFrame : 3.0 - 2 * kFrame);
    EXPECT_EQ(l.world.activeSceneName(), pressContinue ? "02_MainMenu" : "01_NoAds");
    l.world.run(3 * kFrame);
    EXPECT_EQ(l.world.activeSceneName(), "02_MainMenu");
    // Runs past the 3 s Delay in the Continue round too, so a timer left running would load the
    // main menu a second time and fail the count.
    l.world.run(4.0);
    EXPECT_EQ(l.scenes.count("02_MainMenu"), 1u);
  }
}

}  // namespace
