/*
 * Clicks the active, interactable button whose click calls mount on an AnimalController, once that
 * same button has been on offer for kLook real seconds, counting from a sighting kept between
 * frames.
 */
#include "horse-game/RiderPlay.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/HorseRiderController.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <string_view>

namespace app {

namespace {

bool mounts(const platform::Button& b) {
  for (const auto& t : b.onClick.targets)
    if (t.type && t.op && t.type->name == std::string_view("AnimalController") && t.op->name == std::string_view("mount"))
      return true;
  return false;
}

}  // namespace

bool Remount::update(platform::World& world) {
  bool off = false;
  for (auto* horse : world.findObjectsOfType<platform::AnimalController>())
    if (horse->isActiveAndEnabled() && !horse->mounted) off = true;
  if (!off) {
    seen_ = {};
    return false;
  }
  platform::Button* button = nullptr;
  for (platform::Button* b : world.findObjectsOfType<platform::Button>())
    if (b->gameObject().activeInHierarchy() && b->interactable && mounts(*b)) button = b;
  const double now = world.time().realtime;
  // A different button, or none, restarts the look: one first seen at 10.0 s is pressed no sooner
  // than 11.0 s, and a successful click clears the sighting too.
  if (button != seen_.get()) {
    seen_ = platform::Ref<platform::Button>(button);
    seenSince_ = now;
  }
  if (button && now - seenSince_ >= kLook && world.system<platform::UiSystem>().click(*button).clicked()) seen_ = {};
  return true;
}

}  // namespace app
