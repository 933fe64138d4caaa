/*
 * Adds Animation and Animator to the registry it is given, each under its class name.
 */
#include "platform/anim/RegisterAnim.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"

namespace platform {

void register_anim(Registry& registry) {
  registry.add<Animation>("Animation");
  registry.add<Animator>("Animator");
}

}  // namespace platform
