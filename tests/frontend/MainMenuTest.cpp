// The main menu, its consent notice and its panels, built from scene content in the
// main menu scene the advert manager hands over to.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "common/StoreLinks.h"
#include "frontend/Experience.h"
#include "frontend/MainMenuController.h"
#include "register_game.h"

#include "platform/services/BannerView.h"

#include <gtest/gtest.h>

namespace {

using namespace game_test;
using game::Experience;
using game::MainMenuController;

// The two MainMenu entries are hidden and shown together. Both panels and the notice start
// switched off, so one found on was opened by the code under test.
constexpr const char* kMenu = R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuController", "MainMenu": ["#title", "#buttons"],
                                     "ExitPanel": "#exit", "PrivacyPanel": "#privacy"}]},
    {"id": "title", "name": "Title"},
    {"id": "buttons", "name": "Buttons"},
    {"id": "exit", "name": "Exit", "active": false},
    {"id": "privacy", "name": "Privacy", "active": false},
    {"name": "Notice", "components": [{"type": "Experience", "panel": "#notice"}]},
    {"id": "notice", "name": "NoticePanel", "active": false}]})";

// The game started and handed over to the main menu, whose content is then built.
struct Menu {
  Launch l;
  // `stored` fills the store of an earlier run before the game starts.
  explicit Menu(std::function<void(MemoryPrefs&)> stored = {}) : l("consentknown=1") {
    // A new run is begun before anything else, so every Menu counts as a start of the game of its
    // own. The notice test depends on this, as the notice remembers within a run that it was
    // shown.
    game::start_run();
    // The store has to be filled before startUp(), or the start would see the settings of a first
    // run.
    if (stored) stored(l.store);
    l.startUp();
    build();
  }
  // Kept apart from the constructor so that a test can load the menu scene again and rebuild its
  // content within the same run.
  void build() {
    EXPECT_TRUE(buildScene(l.world, kMenu));
    l.world.step();
  }
  MainMenuController& menu() { return *MainMenuController::instance; }
  bool active(const char* path) { return l.world.find(path)->activeSelf(); }
  bool menuShown() { return active("Title") && active("Buttons"); }
};

TEST(MainMenu, TheFirstStartSwitchesSoundOnAndLaterStartsLeaveTheSettings) {
  Menu first;
  // The store was empty, so these ones were written by the start itself, along with the
  // "FirstTime" mark that stops it from happening again.
  for (const char* key : {"Music", "Sound", "Vibration", "FirstTime"}) EXPECT_EQ(first.l.store.getInt(key), 1) << key;
  EXPECT_EQ(first.l.world.system<Device>().sleepTimeout(), SleepTimeout::NeverSleep);

  Menu later([](MemoryPrefs& store) {
    store.setInt("FirstTime", 1);
    store.setInt("Music", 0);
  });
  EXPECT_EQ(later.l.store.getInt("Music"), 0);
  // Absent and not merely 0: once "FirstTime" is set, no default is written, not even for a
  // setting that has no value.
  EXPECT_FALSE(later.l.store.hasKey("Sound"));
}

TEST(MainMenu, PlayGoesToTheNextSceneAndReportsTheClick) {
  Menu m;
  m.menu().PlayBtn();
  // The press only asks for the scene; it becomes active in this step.
  m.l.world.step();
  EXPECT_EQ(m.l.world.activeSceneIndex(), 3);
  const auto events = designEvents(m.l.world);
  // Searched for in the list, because the start of the game may report events of its own.
  EXPECT_NE(std::find(events.begin(), events.end(), "MainMenu:PlayButtonClicked:1"), events.end());
}

TEST(MainMenu, ExitAsksFirstNoBringsTheMenuAndStandardBannerBackYesQuits) {
  Menu m;
  MobAdsNetwork& ads = *m.l.ads();
  // Both banners are dereferenced below, so the test stops here if either does not exist.
  ASSERT_TRUE(ads.bannerView && ads.customBannerView);
  m.menu().OnExit();
  EXPECT_TRUE(m.active("Exit"));
  EXPECT_FALSE(m.menuShown());
  // The two banners take turns: the custom one shows while the question is up, the standard one
  // with the menu.
  EXPECT_TRUE(ads.customBannerView->isShowing());
  EXPECT_FALSE(ads.bannerView->isShowing());
  m.menu().OnExit();
  EXPECT_TRUE(m.menu().isback) << "a second press while the question is up changes nothing";

  m.menu().ExitNo();
  EXPECT_FALSE(m.active("Exit"));
  EXPECT_TRUE(m.menuShown());
  EXPECT_TRUE(ads.bannerView->isShowing());
  EXPECT_FALSE(ads.customBannerView->isShowing());
  // Checked before Yes is pressed, so the request found at the end can only come from ExitYes().
  EXPECT_FALSE(m.l.world.system<Device>().quitRequested());

  m.menu().OnExit();
  m.menu().ExitYes();
  // Quitting is only recorded by the device, which lets the test go on and read it.
  EXPECT_TRUE(m.l.world.system<Device>().quitRequested());
}

TEST(MainMenu, ThePrivacyPanelBlocksExitAndOnlyAcceptOrTheLinkStoreTheAnswer) {
  Menu m;
  Device& device = m.l.world.system<Device>();
  m.menu().mainToPrivacyNext();
  EXPECT_TRUE(m.active("Privacy"));
  EXPECT_FALSE(m.menuShown());
  m.menu().OnExit();
  // OnExit() does nothing while the privacy panel is open. The same call opens the question
  // further down, once the panel is closed.
  EXPECT_FALSE(m.active("Exit")) << "no exit question over the privacy panel";

  m.menu().PolicyDecline();
  EXPECT_FALSE(m.active("Privacy"));
  EXPECT_TRUE(m.menuShown());
  m.menu().mainToPrivacyNext();
  m.menu().PrivacyToMainBack();
  // Declining and going back both close the panel without an answer: the key does not exist at
  // all, which differs from a stored 0.
  EXPECT_FALSE(m.l.store.hasKey("Privacy"));
  m.menu().OnExit();
  EXPECT_TRUE(m.active("Exit")) << "declined, the exit question opens";
  // The exit question is closed first, so that the privacy panel opens from the plain menu again.
  m.menu().ExitNo();

  m.menu().mainToPrivacyNext();
  m.menu().OpenPrivacyUrl();
  ASSERT_FALSE(device.openedUrls().empty());
  EXPECT_EQ(device.openedUrls().back(), game::privacyPageUrl());
  // Following the link counts as accepting: it stores 1 and closes the panel as well.
  EXPECT_EQ(m.l.store.getInt("Privacy"), 1);
  EXPECT_FALSE(m.active("Privacy"));
  EXPECT_TRUE(m.menuShown());

  // Set back to 0, otherwise the 1 left by the link would hide an accept that stores nothing.
  m.l.store.setInt("Privacy", 0);
  m.menu().mainToPrivacyNext();
  m.menu().PolicyAccept();
  EXPECT_EQ(m.l.store.getInt("Privacy"), 1);

  m.menu().RateUs();
  EXPECT_NE(device.openedUrls().back().find("?id="), std::string::npos);
}

TEST(MainMenu, ASecondMenuInTheSceneRemovesItself) {
  Menu m;
  MainMenuController* first = &m.menu();
  // Building adds to the scene without clearing it, so for a moment there are two menus. The
  // second finds the instance taken and is gone after the step, while the first stays registered.
  EXPECT_TRUE(buildScene(m.l.world, R"({"objects": [{"name": "Menu2", "components": [{"type": "MainMenuController"}]}]})"));
  m.l.world.step();
  EXPECT_EQ(MainMenuController::instance.get(), first);
  EXPECT_EQ(m.l.world.find("Menu2"), nullptr);
}

TEST(ConsentNotice, ShowsOncePerRunAndNotAgainUntilConsentIsReset) {
  Menu m;
  EXPECT_TRUE(m.active("NoticePanel"));
  // Showing the notice is enough to store the 1; no button has been pressed yet.
  EXPECT_EQ(m.l.store.getInt("Consent"), 1);
  Experience& notice = *m.l.world.find("Notice")->getComponent<Experience>();
  notice.LearnHow();
  EXPECT_EQ(m.l.world.system<Device>().openedUrls().back(), game::consentPrivacyPageUrl());
  EXPECT_TRUE(m.active("NoticePanel")) << "learning how leaves the notice up";
  notice.I_Agree();
  EXPECT_FALSE(m.active("NoticePanel"));

  // Back to the menu in the same run, with the stored answer cleared: still not again.
  m.l.store.setInt("Consent", 0);
  // With "Consent" back at 0 the store would allow the notice, so only the memory of this run can
  // hold it back. The rebuilt panel starts switched off and has to stay so.
  m.l.world.loadSceneNow("02_MainMenu");
  m.build();
  EXPECT_FALSE(m.active("NoticePanel"));

  // A later run: shown again only while "Consent" is 0 (a failed consent gathering).
  for (int consent : {1, 0}) {
    SCOPED_TRACE(consent);
    // The value is captured by copy and written before the game starts. With 1 the new run stays
    // quiet; with 0 it shows the notice once more.
    Menu next([consent](MemoryPrefs& store) { store.setInt("Consent", consent); });
    EXPECT_EQ(next.active("NoticePanel"), consent == 0);
  }
}

}  // namespace
