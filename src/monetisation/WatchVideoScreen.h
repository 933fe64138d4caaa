#pragma once
// The base of every screen that offers the watch-video prompt: an offer button, a
// question panel, a no-connection / no-video notice and a reward confirmation, under
// their design names, and the six prompt operations. A screen states its differences in
// a Rules value, takes the panels and operations into its own registration, and pays
// its own reward:
//
//   class EquestrainLife : public WatchVideoScreen {
//    public:
//     EquestrainLife() : WatchVideoScreen(kPrompt) {}
//     void AdReward() override;  // the confirmation is up and the offer gone
//   };
//   r.field("TotalLives", &EquestrainLife::TotalLives).base<WatchVideoScreen>();

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace game {

class WatchVideoScreen : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  enum class WhileWaiting : std::uint8_t {
    HideQuestion,  // the question and the notice go before the advert is asked for
    KeepQuestion,  // the question stays up behind the advert and its outcome
  };

  struct Rules {
    // The game stands still (time scale 0) behind the question and a failure notice,
    // and runs again (1) when the player is done.
    bool freezesGame = false;
    // The offer button tests reachability first and shows the notice instead.
    bool testsReachabilityOnOffer = false;
    // Yes with a connection asks the advert manager for a video.
    bool requestsAdvert = true;
    WhileWaiting whileWaiting = WhileWaiting::HideQuestion;
    bool hidesQuestionOnFailure = false;
    // Every operation plays the button click.
    bool clicks = false;
  };

  ObjectRef CheckInternet;
  ObjectRef PermissionForAd;
  ObjectRef youAreRewarded;
  ObjectRef WatchVideoBtn;

  void WatchVideo();
  void WatchVideo_yes();
  void WatchVideo_No();
  void RewardSuccessfull();
  void RewardFailed();
  void Ok_CheckInternet();

  // The screen's own reward. It runs inside RewardSuccessfull, once the confirmation
  // is shown and the offer button hidden.
  virtual void AdReward() = 0;

  const Rules& promptRules() const { return rules_; }

  // The four panels and the six operations, in that order.
  static void reflect(platform::Reflector<WatchVideoScreen>& r);

 protected:
  explicit WatchVideoScreen(const Rules& rules) : rules_(rules) {}

 private:
  void freeze(float timeScale);
  void clickIfAsked();

  Rules rules_;
};

}  // namespace game
