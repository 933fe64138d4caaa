#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// The main menu: Play, the settings panel of the surviving sound manager, the privacy
// panel with its link, the exit confirmation and the store page; the first-run sound
// settings. One per scene visit.
class MainMenuController : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  static inline platform::Ref<MainMenuController> instance;
  std::vector<ObjectRef> MainMenu;  // shown and hidden together
  ObjectRef ExitPanel;
  ObjectRef PrivacyPanel;
  ObjectRef SettingsPanel;
  bool isback = false;     // the exit confirmation is open
  bool Isprivacy = false;  // the privacy panel is open

  void onCreate() override;
  void onStart() override;

  void PlayBtn();
  void MainToSettings();
  void Settongs_ok();
  void mainToPrivacyNext();
  void OpenPrivacyUrl();
  void PolicyAccept();
  void PolicyDecline();
  void PrivacyToMainBack();
  void RateUs();
  void OnExit();
  void ExitYes();
  void ExitNo();
  void buttonClick();

  static void reflect(platform::Reflector<MainMenuController>& r);

 private:
  void showMenu(bool shown);
  void closePrivacy();

  bool duplicate_ = false;
};

}  // namespace game
