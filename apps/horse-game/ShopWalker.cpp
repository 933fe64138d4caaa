/*
 * Works the shop screens for the scripted player by clicking their buttons one at a time. Each
 * update() offers the frame to the selection, customization and store handlers in that order, and
 * the first whose screen is found claims the frame. Their clicks go through press(), which sets
 * the nextPress_ time that update() waits for. A handler claims its screen even when no click
 * landed, so the same step is tried again after the interval.
 */
#include "horse-game/ShopWalker.h"

#include "horse-game/Session.h"

#include "common/ProgressKeys.h"
#include "frontend/HorseCustomize.h"
#include "frontend/WolfSelection.h"
#include "frontend/playerStoreManager.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <string_view>

namespace app {

using platform::GameObject;

namespace {

constexpr double kPressInterval = 0.5;  // real seconds between two presses

bool shown(const platform::Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The active button whose click calls `op` of `type` (with `arg` when one is given).
platform::Button* buttonCalling(platform::World& world, std::string_view type, std::string_view op,
                                std::string_view arg = {}) {
  // The walk over the components is not cut short, so a filled `found` turns the later ones away
  // and the first match stands.
  platform::Button* found = nullptr;
  world.forEachComponent([&](platform::Component& c) {
    auto* button = dynamic_cast<platform::Button*>(&c);
    if (found || !button || !button->isActiveAndEnabled()) return;
    for (const platform::EventTarget& t : button->onClick.targets)
      if (t.type && t.op && t.type->name == type && t.op->name == op && (arg.empty() || t.arg.s == arg))
        found = button;
  });
  return found;
}

// The first active button on a panel that is up.
platform::Button* firstButtonOn(const platform::Ref<GameObject>& panel) {
  if (!shown(panel)) return nullptr;
  auto buttons = panel->getComponentsInChildren<platform::Button>();
  return buttons.empty() ? nullptr : buttons.front();
}

}  // namespace

platform::World& ShopWalker::world() { return session_.world(); }

bool ShopWalker::update() {
  if (world().time().realtime < nextPress_) {
    // Between presses the answer still has to be true on a shop screen, or the caller would act
    // there itself.
    return game::WolfSelection::instance || world().findObjectOfType<game::HorseCustomize>() ||
           world().findObjectOfType<game::playerStoreManager>();
  }
  return onSelection() || onCustomization() || onStore();
}

bool ShopWalker::press(platform::Button* button) {
  if (!button) return false;
  // Set before the click, so a click that is blocked also waits 0.5 s before the next try.
  nextPress_ = world().time().realtime + kPressInterval;
  return world().system<platform::UiSystem>().click(*button).clicked();
}

bool ShopWalker::press(GameObject* object) {
  return object && object->activeInHierarchy() && press(object->getComponent<platform::Button>());
}

bool ShopWalker::onSelection() {
  game::WolfSelection* screen = game::WolfSelection::instance.get();
  if (!screen || !screen->gameObject().activeInHierarchy()) return false;
  if (shown(screen->ShowingAd)) return true;  // the entry advert is due
  // A panel left open: No on a question, OK on a notice.
  for (const auto* panel : {&screen->ConfirmBuy, &screen->PermissionForAd, &screen->NECMessage, &screen->CheckInternet,
                            &screen->VideoAdNotAvailable, &screen->youAreRewarded}) {
    if (!shown(*panel)) continue;
    platform::Button* no = nullptr;
    for (platform::Button* b : (*panel)->getComponentsInChildren<platform::Button>())
      if (b->gameObject().name() == "No") no = b;
    // A button named No wins over the first one found, so a question is turned down, not agreed
    // to.
    press(no ? no : firstButtonOn(*panel));
    return true;
  }
  const int chosen = screen->prefs().getInt(game::keys::modelChosen(screen->playerType));
  // With model 3 stored and owned and arrayIndex at 1, next is pressed twice and then select. A
  // stored number out of range, or a model not owned, makes the target 0. The range test comes
  // first, so owned() is asked about valid indexes only.
  const int target = chosen >= 0 && chosen < screen->count() && screen->owned(chosen) ? chosen : 0;
  if (screen->arrayIndex > target)
    press(screen->previousButton.get());
  else if (screen->arrayIndex < target)
    press(screen->nextButton.get());
  else
    press(screen->selectButton.get());
  return true;
}

bool ShopWalker::onCustomization() {
  if (!world().findObjectOfType<game::HorseCustomize>()) return false;
  press(buttonCalling(world(), "HorseCustomize", "NextScene"));
  return true;
}

bool ShopWalker::onStore() {
  if (!world().findObjectOfType<game::playerStoreManager>()) return false;
  press(buttonCalling(world(), "playerStoreManager", "BtnController", "Proceed"));
  return true;
}

}  // namespace app
