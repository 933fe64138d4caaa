/*
 * Plays a viewer's path through two rewarded-video prompts: the offer, the yes press, the advert
 * and its outcome. SelectionScene and VideoButtons each finish start-up before they build their
 * screen, so adverts have had time to load when a button is pressed. The tests then check which
 * panels are active, the time scale, and the reward or the stored key.
 */
#include "support/GameFixture.h"

#include "monetisation/RewardedVideoScript.h"
#include "monetisation/WatchVideoScreen.h"

using namespace game_test;
using game::RewardedVideoScript;

namespace {

// A screen with the character selection's variant of the prompt: reachability tested at
// the offer, the question left up while the advert runs, a click on every step.
class SelectionScreen : public game::WatchVideoScreen {
 public:
  int rewards = 0;
  // Static, because the base constructor receives it before any ordinary member of this class
  // exists.
  static constexpr Rules kPrompt{.testsReachabilityOnOffer = true,
                                 .whileWaiting = WhileWaiting::KeepQuestion,
                                 .clicks = true};
  SelectionScreen() : WatchVideoScreen(kPrompt) {}
  void AdReward() override { ++rewards; }
};

struct SelectionScene {
  Launch l;
  SelectionScreen* screen = nullptr;
  explicit SelectionScene(std::string_view settings) : l(settings) {
    l.startUp();
    GameObject* o = l.world.createObject("Selection");
    screen = o->addComponent<SelectionScreen>();
    // Wires the four panel references through their addresses. The watch button alone starts
    // active, as it would before an offer.
    for (auto* panel : {&screen->WatchVideoBtn, &screen->PermissionForAd, &screen->CheckInternet,
                        &screen->youAreRewarded}) {
      GameObject* p = l.world.createObject("Panel", o);
      p->setActive(panel == &screen->WatchVideoBtn);
      *panel = Ref<GameObject>(p);
    }
  }
  bool shown(const Ref<GameObject>& p) const { return p->activeSelf(); }
};

// The offer itself tests reachability, so the notice appears without a yes press.
TEST(WatchVideoPrompt, OfflineOfferShowsTheNoticeAndNeverTheQuestion) {
  SelectionScene s("network=none");
  s.screen->WatchVideo();
  EXPECT_TRUE(s.shown(s.screen->CheckInternet));
  EXPECT_FALSE(s.shown(s.screen->PermissionForAd));
  EXPECT_EQ(s.l.world.timeScale(), 1.0f) << "this variant does not freeze the screen";
}

TEST(WatchVideoPrompt, KeptQuestionStaysUpBehindTheAdvertUntilItsOutcome) {
  struct Case {
    const char* settings;
    bool rewarded;
  };
  // In the second case neither network can supply a video, so rewards stays 0, the question and
  // the notice are both up, and the watch button remains. The rewarded case is the reverse, with
  // one reward.
  for (Case c : {Case{"", true}, Case{"rewarded=nofill second=off", false}}) {
    SCOPED_TRACE(c.settings);
    SelectionScene s(c.settings);
    s.screen->WatchVideo();
    ASSERT_TRUE(s.shown(s.screen->PermissionForAd));
    s.screen->WatchVideo_yes();
    s.l.world.run(7.0);
    EXPECT_EQ(s.screen->rewards, c.rewarded ? 1 : 0);
    EXPECT_EQ(s.shown(s.screen->PermissionForAd), !c.rewarded) << "a failure leaves it up behind the notice";
    EXPECT_EQ(s.shown(s.screen->CheckInternet), !c.rewarded);
    EXPECT_EQ(s.shown(s.screen->youAreRewarded), c.rewarded);
    EXPECT_EQ(s.shown(s.screen->WatchVideoBtn), !c.rewarded);
  }
}

// ---------------------------------------------------------------------------------
// Buttons unlocked once by a video

struct VideoButtons {
  Launch l;
  RewardedVideoScript* script = nullptr;
  std::vector<GameObject*> buttons;
  GameObject* question = nullptr;
  GameObject* noInternet = nullptr;
  GameObject* notAvailable = nullptr;

  // stored runs after start-up but before the script's object is activated, so its keys look like
  // purchases from an earlier run.
  explicit VideoButtons(std::string_view settings, std::function<void(MemoryPrefs&)> stored = {}) : l(settings) {
    l.startUp();
    if (stored) stored(l.store);
    GameObject* o = l.world.createObject("Store");
    o->setActive(false);
    script = o->addComponent<RewardedVideoScript>();
    // The repeated name makes the index matter: the three storage keys are Skin0, Skin1 and
    // Saddle2.
    for (const char* name : {"Skin", "Skin", "Saddle"}) {
      buttons.push_back(l.world.createObject(name, o));
      script->videoAdButton.emplace_back(buttons.back());
    }
    question = panel("Question", o);
    noInternet = panel("NoInternet", o);
    notAvailable = panel("NotAvailable", o);
    script->videoAdPopUp = Ref<GameObject>(question);
    script->NoInternetPopUp = Ref<GameObject>(noInternet);
    script->RewardedVideoNotAvailablePopUp = Ref<GameObject>(notAvailable);
    o->setActive(true);
    l.world.step();
  }
  GameObject* panel(const char* name, GameObject* parent) {
    GameObject* p = l.world.createObject(name, parent);
    p->setActive(false);
    return p;
  }
};

TEST(RewardedVideoScript, ButtonsPaidForInAnEarlierRunAreHiddenBeforeTheFirstFrame) {
  VideoButtons v("", [](MemoryPrefs& p) { p.setInt("Skin1", 1); });
  EXPECT_TRUE(v.buttons[0]->activeSelf());
  EXPECT_FALSE(v.buttons[1]->activeSelf()) << "the key is the button's name followed by its index";
  EXPECT_TRUE(v.buttons[2]->activeSelf());
}

TEST(RewardedVideoScript, AWatchedVideoPaysForThePressedButtonForGood) {
  VideoButtons v("");
  // Index 2 is the Saddle button, hence the key Saddle2 below. The press hides the button and
  // freezes time before the question has been answered.
  v.script->VideoAdButtonPressed(2);
  EXPECT_FALSE(v.buttons[2]->activeSelf());
  EXPECT_TRUE(v.question->activeSelf());
  EXPECT_EQ(v.l.world.timeScale(), 0.0f);
  v.script->YesPressed();
  EXPECT_TRUE(log::contains("Rewarded Video Shown"));
  v.l.world.run(7.0);
  EXPECT_TRUE(log::contains("Rewarded Video Successfull"));
  EXPECT_EQ(v.l.store.getInt("Saddle2"), 1);
  EXPECT_FALSE(v.buttons[2]->activeSelf());
  EXPECT_FALSE(v.question->activeSelf());
  EXPECT_EQ(v.l.world.timeScale(), 1.0f);
}

TEST(RewardedVideoScript, NoVideoOrNoConnectionOffersTheButtonAgain) {
  struct Case {
    const char* settings;
    bool online;
  };
  for (Case c : {Case{"rewarded=nofill second=off", true}, Case{"network=none", false}}) {
    SCOPED_TRACE(c.settings);
    VideoButtons v(c.settings);
    v.script->VideoAdButtonPressed(0);
    v.script->YesPressed();
    // Either notice appears within YesPressed(), with no frame run in between. Time stays frozen
    // until the matching OK handler is called, which also brings the button back.
    GameObject* notice = c.online ? v.notAvailable : v.noInternet;
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FALSE(v.question->activeSelf());
    // Being offline is told by its notice alone and is not logged as a failed video.
    EXPECT_EQ(log::contains("Rewarded Video Failed"), c.online);
    EXPECT_EQ(v.l.world.timeScale(), 0.0f);
    if (c.online)
      v.script->OkButtonPressedForRewardedVideoNotAvailable();
    else
      v.script->OKButtonPressedForNoInternet();
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(v.buttons[0]->activeSelf());
    EXPECT_EQ(v.l.world.timeScale(), 1.0f);
    EXPECT_FALSE(v.l.store.hasKey("Skin0"));
  }
}

TEST(RewardedVideoScript, AnIndexOutsideTheListIsIgnored) {
  VideoButtons v("");
  // The valid indexes are 0 to 2, so these are the nearest values beyond each end.
  for (int bad : {-1, 3}) {
    v.script->VideoAdButtonPressed(bad);
    EXPECT_FALSE(v.question->activeSelf());
    EXPECT_EQ(v.l.world.timeScale(), 1.0f);
  }
  // Setting the field directly skips the check made on a press, so the reward and the refusal each
  // have to cope with the index themselves.
  v.script->buttonIndex = 7;  // as stale content could leave it
  v.script->RewardSuccessfull();
  v.script->NoPressed();
  EXPECT_FALSE(v.l.store.hasKey("Skin7"));
}

}  // namespace
