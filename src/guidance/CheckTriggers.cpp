/*
 * Turns a physics trigger into progress: a collider tagged Finish entering an object tagged CP
 * moves the current checkpoint chain on by one and plays the pick-up sound. It keeps no state; the
 * position lives in the CheckPoints instance.
 */
#include "guidance/CheckTriggers.h"

#include "audio/SoundsManager.h"
#include "guidance/CheckPoints.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

#include <fmt/format.h>

namespace game {

void CheckTriggers::reflect(platform::Reflector<CheckTriggers>& r) {
  r.describe(
      "On each checkpoint (tagged CP, with a trigger collider): the horse's Finish probe reaching it advances the "
      "chain.");
  r.triggerZone([](const CheckTriggers&) { return std::string("Finish"); })
      .rule("its object is tagged CP, the only tag it acts on",
            [](const CheckTriggers& c, std::vector<platform::RuleFinding>& out) {
              if (!c.gameObject().compareTag("CP"))
                out.push_back({"", fmt::format("acts only on an object tagged 'CP'; '{}' is tagged '{}'", c.name(),
                                               c.gameObject().tag())});
            });
}

void CheckTriggers::onTriggerEnter(platform::Collider& other) {
  // Both tags must match, so other colliders passing through do not advance the chain.
  if (!other.gameObject().compareTag("Finish") || !gameObject().compareTag("CP")) return;
  // OnGetCP may deactivate this very checkpoint; the component stays valid meanwhile.
  if (CheckPoints* chain = CheckPoints::instance.get()) chain->OnGetCP();
  // Independent of the chain: the sound plays even when no chain exists or it has already
  // finished.
  if (SoundsManager* sounds = SoundsManager::instance.get())
    if (platform::AudioSource* pickup = sounds->PickupSound.get()) pickup->play();
}

}  // namespace game
