/*
 * Keeps one target and eases its object's rotation toward it in fixed steps. While the target
 * lives, onFixedUpdate only turns; once it is gone, a step goes to the search instead, and turning
 * starts on the next one. The search and the turn are static, so AILookUpdated shares them.
 */
#include "creatures/AILook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <cmath>

namespace game {

namespace {
constexpr float kTurnRate = 3.0f;            // fraction of the way per second
constexpr float kUnbounded = 2147483648.0f;  // any object qualifies
}  // namespace

void AILook::reflect(platform::Reflector<AILook>& r) {
  r.describe("Turns its object (a head) toward the nearest object with one of its tags, in the physics step.")
      .field("TargetTag", &AILook::TargetTag)
      .field("target", &AILook::target)
      .field("timeAIattack", &AILook::timeAIattack);
}

float AILook::ClampAngle(float angle, float min, float max) {
  // k is the whole turn whose copy of the range is centred within 180 degrees of the angle. For
  // [-40, 40] and 350, floor(530 / 360) is 1, so k is 360 and 350 stays inside [320, 400].
  const float k = std::floor((angle - ((min + max) * 0.5f - 180.0f)) / 360.0f) * 360.0f;
  return platform::math::clamp(angle, k + min, k + max);
}

platform::GameObject* AILook::nearestTagged(platform::World& world, const platform::Vec3& from,
                                            const std::vector<std::string>& tags, float within) {
  platform::GameObject* found = nullptr;
  for (const std::string& tag : tags) {
    // Restarting at `within` for each tag while `found` carries over lets a later tag win even
    // with a farther object.
    float best = within;
    for (platform::GameObject* o : world.findAllWithTag(tag)) {
      const float d = platform::math::distance(from, o->transform().position());
      if (d < best) {
        found = o;
        best = d;
      }
    }
  }
  return found;
}

void AILook::turnToward(platform::Transform& self, const platform::Vec3& target, float fraction) {
  const platform::Quat look = platform::math::lookRotation(target - self.position());
  self.setRotation(platform::math::slerp(self.rotation(), look, platform::math::clamp01(fraction)));
}

void AILook::onFixedUpdate() {
  if (platform::GameObject* t = target.get()) {
    // A share of the remaining angle, so the turn slows as it closes in: a 0.02 s step covers 6
    // percent of what is left.
    turnToward(transform(), t->transform().position(), world().time().fixedDeltaTime * kTurnRate);
    return;
  }
  if (platform::GameObject* found = nearestTagged(world(), transform().position(), TargetTag, kUnbounded)) {
    target = platform::Ref<platform::GameObject>(found);
    timeAIattack = time();
  }
}

}  // namespace game
