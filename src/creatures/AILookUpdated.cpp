/*
 * Holds one target and turns toward it each frame, using the search and turn of AILook. A frame
 * that searches does not turn.
 */
#include "creatures/AILookUpdated.h"

#include "creatures/AILook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

void AILookUpdated::reflect(platform::Reflector<AILookUpdated>& r) {
  r.describe("Turns its object toward the nearest object with one of its tags within Distance, every frame.")
      .field("TargetTag", &AILookUpdated::TargetTag)
      .field("Distance", &AILookUpdated::Distance)
      .field("target", &AILookUpdated::target);
}

void AILookUpdated::onUpdate() {
  // Distance limits only the picking: a target already held is followed however far it moves. At
  // 0.05 s or longer a frame covers the full turn.
  if (platform::GameObject* t = target.get()) {
    AILook::turnToward(transform(), t->transform().position(), deltaTime() * kTurnRate);
    return;
  }
  target = platform::Ref<platform::GameObject>(
      AILook::nearestTagged(world(), transform().position(), TargetTag, Distance));
}

}  // namespace game
