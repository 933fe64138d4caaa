#include "horse-game/RewardClaim.h"

#include "frontend/RateUs.h"
#include "play/LevelCompletePopup.h"
#include "play/MovingPointer.h"
#include "play/Xvalue.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <string_view>

namespace app {

using platform::GameObject;

namespace {

bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

bool clickBound(platform::World& world, GameObject& within, std::string_view type, std::string_view op) {
  for (platform::Button* b : within.getComponentsInChildren<platform::Button>())
    for (const auto& t : b->onClick.targets)
      if (t.type && t.op && t.type->name == type && t.op->name == op)
        return world.system<platform::UiSystem>().click(*b).clicked();
  return false;
}

// The highest multiplier on the pointer's bar; 0 when the bar has no zones.
int bestZone(GameObject& bar) {
  int best = 0;
  for (const game::Xvalue* x : bar.getComponentsInChildren<game::Xvalue>()) best = x->multiplier > best ? x->multiplier : best;
  return best;
}

}  // namespace

bool RewardScreens::update(platform::World& world) {
  if (game::RateUs* rate = game::RateUs::instance.get()) {
    GameObject* popup = rate->RateUsPopup.get();
    if (shown(popup)) {
      clickBound(world, *popup, "RateUs", "NotNow");
      return true;
    }
  }
  // The popup sets its instance only on its first frame: look for the one on show.
  game::LevelCompletePopup* reward = world.findObjectOfType<game::LevelCompletePopup>();
  if (!reward) return false;
  GameObject* claim = reward->ClaimWithRewardBtn.get();
  if (!shown(claim)) return false;
  const double now = world.time().time;
  if (popup_.get() != reward) {
    popup_ = platform::Ref<platform::Component>(reward);
    since_ = now;
  }
  const game::MovingPointer* pointer = reward->movingPointer.get();
  GameObject* bar = pointer ? pointer->gameObject().parent() : nullptr;
  // A bar without zones, or one whose pointer does not reach the best, is claimed as it
  // stands.
  const int best = bar ? bestZone(*bar) : 0;
  if (best > 0 && pointer->currentMultiplier < best && now - since_ < patience) return true;
  if (auto* button = claim->getComponent<platform::Button>()) world.system<platform::UiSystem>().click(*button);
  return true;
}

}  // namespace app
