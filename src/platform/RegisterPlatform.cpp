/*
 * Passes one Registry through the registration function of each engine area in turn, so a single
 * call covers them all; no state is kept here, and the caller's registry is the only thing
 * changed.
 */
#include "platform/RegisterPlatform.h"

#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/nav/RegisterNav.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/services/HorseRiderRegister.h"
#include "platform/ui/RegisterUi.h"

namespace platform {

void register_platform(Registry& registry) {
  platform::register_ui(registry);
  platform::register_audio(registry);
  platform::register_render(registry);
  platform::register_anim(registry);
  platform::register_physics(registry);
  platform::register_nav(registry);
  platform::register_rider(registry);
}

}  // namespace platform
