/*
 * On start the object is set to zero scale, then a one-second elastic tween to scale 1 is begun.
 */
#include "effects/motion/ScaleOnEnable.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace game {

void ScaleOnEnable::onStart() {
  transform().setLocalScale(platform::Vec3(0.0f));
  world().system<platform::TweenSystem>().scale(gameObject(), platform::Vec3(1.0f), 1.0f).setEase(platform::Ease::InElastic);
}

}  // namespace game
