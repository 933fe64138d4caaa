/*
 * Walks a player through a video offer by switching four panels on and off: offer, question,
 * advert, then a confirmation or a notice. WatchVideo opens the question, WatchVideo_yes asks for
 * the advert, and the answer comes back into RewardSuccessfull or RewardFailed. The step reached
 * is not stored; it shows only in the panels and the world's time scale. rules_ decides which of
 * the optional steps run.
 */
#include "monetisation/WatchVideoScreen.h"

#include "monetisation/WatchVideoPrompt.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using platform::setActive;

void WatchVideoScreen::reflect(platform::Reflector<WatchVideoScreen>& r) {
  r.field("CheckInternet", &WatchVideoScreen::CheckInternet)
      .field("PermissionForAd", &WatchVideoScreen::PermissionForAd)
      .field("youAreRewarded", &WatchVideoScreen::youAreRewarded)
      .field("WatchVideoBtn", &WatchVideoScreen::WatchVideoBtn)
      .op("WatchVideo", &WatchVideoScreen::WatchVideo)
      .op("WatchVideo_yes", &WatchVideoScreen::WatchVideo_yes)
      .op("WatchVideo_No", &WatchVideoScreen::WatchVideo_No)
      .op("RewardSuccessfull", &WatchVideoScreen::RewardSuccessfull)
      .op("RewardFailed", &WatchVideoScreen::RewardFailed)
      .op("Ok_CheckInternet", &WatchVideoScreen::Ok_CheckInternet);
}

void WatchVideoScreen::freeze(float timeScale) {
  if (rules_.freezesGame) world().setTimeScale(timeScale);
}

void WatchVideoScreen::clickIfAsked() {
  if (rules_.clicks) prompt::click();
}

void WatchVideoScreen::WatchVideo() {
  // Without the reachability rule the question opens whatever the connection, which is then first
  // tested in WatchVideo_yes.
  if (rules_.testsReachabilityOnOffer && !prompt::reachable(world())) {
    setActive(CheckInternet, true);
  } else {
    setActive(PermissionForAd, true);
    freeze(0.0f);
  }
  clickIfAsked();
}

void WatchVideoScreen::WatchVideo_yes() {
  if (prompt::reachable(world())) {
    if (rules_.requestsAdvert) {
      // Hidden before the request: a failure answered inside it shows its notice,
      // which hiding afterwards would take away again.
      if (rules_.whileWaiting == WhileWaiting::HideQuestion) {
        setActive(PermissionForAd, false);
        setActive(CheckInternet, false);
      }
      prompt::requestRewarded(prompt::answer(*this, &WatchVideoScreen::RewardSuccessfull),
                              prompt::answer(*this, &WatchVideoScreen::RewardFailed));
    }
  } else {
    // The time scale is left alone here: a game stopped by the question stays stopped until
    // Ok_CheckInternet.
    setActive(CheckInternet, true);
    setActive(PermissionForAd, false);
  }
  clickIfAsked();
}

void WatchVideoScreen::WatchVideo_No() {
  setActive(PermissionForAd, false);
  setActive(CheckInternet, false);
  freeze(1.0f);
  clickIfAsked();
}

void WatchVideoScreen::RewardSuccessfull() {
  setActive(PermissionForAd, false);
  setActive(youAreRewarded, true);
  setActive(WatchVideoBtn, false);
  // Runs before the time scale goes back to 1, so a screen that freezes the game pays its reward
  // while time stands still.
  AdReward();
  freeze(1.0f);
  clickIfAsked();
}

void WatchVideoScreen::RewardFailed() {
  if (rules_.hidesQuestionOnFailure) setActive(PermissionForAd, false);
  setActive(CheckInternet, true);
  freeze(0.0f);
  clickIfAsked();
}

void WatchVideoScreen::Ok_CheckInternet() {
  setActive(CheckInternet, false);
  freeze(1.0f);
  clickIfAsked();
}

}  // namespace game
