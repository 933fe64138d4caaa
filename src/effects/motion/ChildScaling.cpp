/*
 * Helpers that set, stop or start scaling on an object's direct children. A caller builds a chain
 * by passing a start action to tweenChildScale that schedules its own next call.
 */
#include "effects/motion/ChildScaling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace game {

void scaleChildren(platform::GameObject& parent, const platform::Vec3& scale) {
  for (platform::GameObject* child : parent.children()) child->transform().setLocalScale(scale);
}

void killChildTweens(platform::GameObject& parent) {
  platform::TweenSystem& tweens = parent.world().system<platform::TweenSystem>();
  for (platform::GameObject* child : parent.children()) tweens.kill(child);
}

bool tweenChildScale(platform::Component& owner, int index, const platform::Vec3& end, float duration,
                     platform::Ease ease, std::function<void()> onStart) {
  // Must come before the cast, which would turn -1 into a huge unsigned index.
  if (index < 0) return false;
  platform::GameObject* child = owner.gameObject().child(static_cast<std::size_t>(index));
  if (!child) return false;
  owner.world().system<platform::TweenSystem>()
      .scale(*child, end, duration)
      .setEase(ease)
      .onStart([alive = platform::Ref<platform::Component>(&owner), fn = std::move(onStart)] {
        // The action usually captures the owner's bare pointer, so it may run only while the
        // reference still finds the owner.
        if (alive && fn) fn();
      });
  return true;
}

}  // namespace game
