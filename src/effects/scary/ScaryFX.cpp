/*
 * Trigger contacts are sorted by tag: one tag draws a random effect under a lockout, the other
 * plays the touching object's own sound and ignores the lockout. The lockout is held twice, as the
 * Isplaying flag and as an end time in lockedUntil_. The flag blocks only while that time lies
 * ahead, so a flag left set by an interrupted sequence cannot block for good.
 */
#include "effects/scary/ScaryFX.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kLockoutSeconds = 5.0f;
// Game time is a sum of frame times: five seconds on it may read a hair short of five.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void ScaryFX::reflect(platform::Reflector<ScaryFX>& r) {
  r.describe("On a moving object: plays one of its effects when it enters a trigger tagged Ghoost, at most once every 5 s.");
  r.help("Its children carry the effects, one per entry of fx_class")
      .field("FxContainer", &ScaryFX::FxContainer)
      .field("fx_class", &ScaryFX::fx_class)
      .separator("Now")
      .field("RandomNum", &ScaryFX::RandomNum)
      .field("Isplaying", &ScaryFX::Isplaying)
      .rule("the container holds no more effects than fx_class lists", [](const ScaryFX& s, std::vector<platform::RuleFinding>& out) {
        const platform::GameObject* box = s.FxContainer.get();
        const std::size_t children = box ? box->childCount() : 0;
        if (s.fx_class.size() < children)
          out.push_back({"fx_class",
                         "has " + std::to_string(s.fx_class.size()) + " effect(s) for " + std::to_string(children) +
                             " children of FxContainer; only the first " + std::to_string(s.fx_class.size()) +
                             " can play",
                         true});
      });
}

double ScaryFX::now() const { return world().time().time; }

void ScaryFX::onEnable() {
  // Clears a flag whose lockout ran out while the component was off; one still running is kept.
  if (Isplaying && now() + kTimeSlack >= lockedUntil_) Isplaying = false;
}

void ScaryFX::onTriggerEnter(platform::Collider& other) {
  platform::GameObject& o = other.gameObject();
  if (o.compareTag("Ghoost")) playEffect();
  if (o.compareTag("ScarySFX")) {
    if (auto* sound = o.getComponent<platform::AudioSource>()) sound->play();
  }
}

void ScaryFX::playEffect() {
  if (Isplaying && now() + kTimeSlack < lockedUntil_) return;
  const platform::GameObject* box = FxContainer.get();
  // The smaller count keeps the index valid for the list: 4 children and 3 entries draw from 0 to
  // 2. A missing container counts as 0.
  const int count = static_cast<int>(std::min(box ? box->childCount() : 0, fx_class.size()));
  if (count == 0) {
    platform::log::warningf("ScaryFX on '{}': {}; no effect", gameObject().path(),
                            box ? "no effects to draw from" : "no effect container");
    return;
  }
  RandomNum = random().range(0, count);
  const FX_Class& fx = fx_class[static_cast<std::size_t>(RandomNum)];
  // Returning here leaves the lockout unset, so the next contact may draw again at once. An entry
  // with just one of the two still plays.
  if (!fx.FX && !fx.audioSource) {
    platform::log::warningf("ScaryFX on '{}': effect {} has neither particles nor a sound; no effect",
                            gameObject().path(), RandomNum);
    return;
  }
  if (platform::ParticleSystem* p = fx.FX.get()) p->play();
  if (platform::AudioSource* a = fx.audioSource.get()) a->play();
  world().system<platform::Device>().vibrate();
  Isplaying = true;
  // Set before the sequence starts, because lockout() compares against it on waking.
  lockedUntil_ = now() + static_cast<double>(kLockoutSeconds);
  startSequence(lockout());
}

platform::Sequence ScaryFX::lockout() {
  co_await platform::wait(kLockoutSeconds);
  // The time is checked again so that a sequence from an earlier lockout cannot clear the flag of
  // a newer one.
  if (now() + kTimeSlack >= lockedUntil_) Isplaying = false;
}

}  // namespace game
