/*
 * Walks the menu screens up to the game by looking at what the current scene holds and pressing
 * one button at a time. update runs each frame but acts only after a first look at a new scene and
 * a pause since the last action. Its checks run in order and the first screen recognised ends the
 * call, so popups have to be tested before the screens beneath them. An unknown scene falls
 * through to pressForward. Once problem_ is set the walk stops for good.
 */
#include "horse-game/MenuWalker.h"

#include "horse-game/Session.h"

#include "frontend/Experience.h"
#include "frontend/MainMenuController.h"
#include "frontend/ModeSelection.h"
#include "frontend/NoAdsScreen.h"
#include "frontend/Splash.h"
#include "frontend/levelManager.h"
#include "play/gameManager.h"
#include "tutorials/DemoController.h"

#include "platform/prefs/PrefsService.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace app {

using platform::Button;
using platform::GameObject;

namespace {
// Modes count from 1, so the empty first entry keeps the index equal to the mode.
constexpr std::string_view kModeNames[] = {"", "free ride", "story missions", "equestrian mode"};

std::string modeName(int mode) {
  return mode >= 1 && mode <= 3 ? std::string(kModeNames[mode]) : fmt::format("mode {}", mode);
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// How the buttons that move a screen on are named, most telling first.
constexpr std::array<std::string_view, 8> kForwardNames = {"select", "next", "play", "proceed",
                                                           "continue", "start", "ok", "ride"};

// The position in the list is the rank, lower being better; -1 means not a way forward. Back is
// tested first, so BackToPlay does not count as play.
int forwardRank(const GameObject& o) {
  const std::string name = lower(o.name());
  if (name.find("back") != std::string::npos) return -1;
  for (std::size_t i = 0; i < kForwardNames.size(); ++i)
    if (name.find(kForwardNames[i]) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// Recognises a button by what its click calls, which holds whatever the button object is named.
bool bindsTo(const Button& b, std::string_view type, std::string_view op) {
  for (const auto& t : b.onClick.targets)
    if (t.type && t.op && t.type->name == type && t.op->name == op) return true;
  return false;
}
}  // namespace

MenuWalker::MenuWalker(Session& session, MenuPlan plan) : session_(session), plan_(plan) {}

platform::World& MenuWalker::world() { return session_.world(); }

bool MenuWalker::press(Button* button) {
  if (!button) return false;
  // A refused click sets no pause of its own, and the false result lets callers try another
  // button.
  if (!world().system<platform::UiSystem>().click(*button).clicked()) return false;
  nextPress_ = world().time().realtime + betweenPresses;
  return true;
}

// The first live button under `within` (anywhere when null) whose click calls TYPE.OP.
bool MenuWalker::pressBound(GameObject* within, const char* type, const char* op) {
  const std::vector<Button*> buttons =
      within ? within->getComponentsInChildren<Button>() : world().findObjectsOfType<Button>();
  for (Button* b : buttons)
    if (bindsTo(*b, type, op) && press(b)) return true;
  return false;
}

// A panel that came up over the screen is read before it is answered.
bool MenuWalker::lookedAt(GameObject* panel) {
  const double now = world().time().realtime;
  // A different panel restarts the clock, so the first call for it returns false as long as
  // firstLook is above zero.
  if (looking_.get() != panel) {
    looking_ = platform::Ref<GameObject>(panel);
    lookingSince_ = now;
  }
  return now - lookingSince_ >= firstLook;
}

bool MenuWalker::loadingShown(const platform::Ref<GameObject>& panel) {
  GameObject* p = panel.get();
  return p && p->activeInHierarchy();
}

// A screen this player does not know: its forward button, or, when it offers none for
// a while (a screen still to be built), the next scene of the list.
void MenuWalker::pressForward() {
  Button* best = nullptr;
  int bestRank = 1000;
  for (Button* b : world().findObjectsOfType<Button>()) {
    // Tested before canClick, so the click check is spent only on buttons that would beat the best
    // so far. A button that cannot be clicked does not displace one of lower rank.
    const int rank = forwardRank(b->gameObject());
    if (rank < 0 || rank >= bestRank) continue;
    if (!world().system<platform::UiSystem>().canClick(*b).clicked()) continue;
    best = b;
    bestRank = rank;
  }
  if (press(best)) return;
  // Two passes without a button are let go, as the screen may still be filling; the third loads
  // the next scene.
  if (++forwardMisses_ < 3) return;
  const int next = world().activeSceneIndex() + 1;
  platform::log::infof("player: {} offers no button to go on; going on to the next scene", world().activeSceneName());
  world().loadScene(next);
}

void MenuWalker::update() {
  if (!problem_.empty() || !session_.hasWorld()) return;
  platform::World& w = world();
  const double now = w.time().realtime;
  const auto& roots = w.activeScene().roots;
  // The first root object stands for the scene: when another one is there, a new scene has loaded,
  // even if it is the same one again. A scene without roots keeps restarting the wait.
  GameObject* mark = roots.empty() ? nullptr : roots.front().get();
  if (sceneMark_.get() != mark || !mark) {
    sceneMark_ = platform::Ref<GameObject>(mark);
    sceneSince_ = now;
    forwardMisses_ = 0;
    return;
  }
  if (now < sceneSince_ + firstLook || now < nextPress_) return;
  // Set before anything is tried, so a pass that presses nothing also waits before the next one.
  nextPress_ = now + betweenPresses;

  if (game::DemoController* demo = game::DemoController::instance.get()) {
    GameObject* popup = demo->DemoConmpletePop.get();
    if (popup && popup->activeInHierarchy()) {
      if (lookedAt(popup)) pressBound(popup, "DemoController", "NextBtn");
      return;
    }
    if (!game::gameManager::instance) return;  // the demo runs by itself
  }
  // With a game manager present the level is under way, and the menus are done.
  if (game::gameManager::instance) return;
  if (w.findObjectOfType<game::Splash>()) return;

  for (game::Experience* notice : w.findObjectsOfType<game::Experience>())
    if (GameObject* panel = notice->panel.get(); panel && panel->activeInHierarchy()) {
      if (lookedAt(panel)) pressBound(panel, "Experience", plan_.agreeToNotice ? "I_Agree" : "Not_Agree");
      return;
    }

  if (game::MainMenuController::instance) {
    pressBound(nullptr, "MainMenuController", "PlayBtn");
    return;
  }

  if (auto* modes = w.findObjectOfType<game::ModeSelection>()) {
    if (loadingShown(modes->Loading)) return;
    GameObject* play = modes->PlayBtn.get();
    Button* playButton = play ? play->getComponent<Button>() : nullptr;
    // Choosing a mode takes two passes: the card is pressed first, and Play follows once the
    // stored mode matches the plan and the button has become interactable.
    const bool chosen = w.system<platform::PrefsService>().store().getInt("SceneNumber") == plan_.mode && playButton && playButton->interactable;
    if (!chosen) {
      // Mode 0 would wrap to a huge index here; the test for mode >= 1 below keeps it from being
      // used.
      const auto index = static_cast<std::size_t>(plan_.mode - 1);
      GameObject* card = plan_.mode >= 1 && index < modes->ModeBtns.size() ? modes->ModeBtns[index].get() : nullptr;
      if (!card || !press(card->getComponent<Button>()))
        problem_ = fmt::format("the mode selection has no button for the {}", modeName(plan_.mode));
      return;
    }
    press(playButton);
    return;
  }

  if (auto* levels = w.findObjectOfType<game::levelManager>()) {
    if (loadingShown(levels->Loading)) return;
    const auto& buttons = levels->levelButton;
    int level = plan_.level;
    // Level 0 asks for the furthest one open. Later buttons overwrite earlier ones, so with levels
    // 1 to 4 unlocked the result is 4; with none unlocked it stays 0 and is reported below.
    if (level == 0)
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (Button* b = buttons[i].get(); b && b->interactable) level = static_cast<int>(i) + 1;
    // The lower bound of 1 keeps the subtraction from going negative before the cast; level itself
    // is still checked on the next line.
    const auto index = static_cast<std::size_t>(std::max(level, 1) - 1);
    Button* b = level >= 1 && index < buttons.size() ? buttons[index].get() : nullptr;
    if (!b) {
      problem_ = fmt::format("the level selection shows no level {} for the {}", level, modeName(plan_.mode));
    } else if (!b->interactable) {
      problem_ = fmt::format("level {} of the {} is locked: winning level {} unlocks it", level,
                             modeName(plan_.mode), level - 1);
    } else {
      press(b);
    }
    return;
  }

  if (auto* noAds = w.findObjectOfType<game::NoAdsScreen>()) {
    // When no button could be pressed, the screen's own Continue is called, so the walk does not
    // stall here.
    if (!pressBound(nullptr, "NoAdsScreen", "Continue")) noAds->Continue();
    return;
  }
  pressForward();
}

}  // namespace app
