/*
 * Gathers the registrations of eleven game areas behind one call on a single registry, and keeps
 * the per-launch reset as a separate entry point that needs no registry.
 */
#include "register_game.h"

#include "audio/RegisterAudio.h"
#include "camera/RegisterCamera.h"
#include "creatures/RegisterCreatures.h"
#include "checks/RegisterChecks.h"
#include "effects/RegisterEffects.h"
#include "frontend/RegisterFrontend.h"
#include "guidance/RegisterGuidance.h"
#include "monetisation/RegisterMonetisation.h"
#include "play/RegisterPlay.h"
#include "scripting/RegisterScripting.h"
#include "tutorials/RegisterTutorials.h"

namespace game {

// An area missing from this list gets none of its types registered by this call, so a new one
// needs both its include and a line here.
void register_game(platform::Registry& registry) {
  game::register_play(registry);
  game::register_scripting(registry);
  game::register_frontend(registry);
  game::register_monetisation(registry);
  game::register_audio(registry);
  game::register_guidance(registry);
  game::register_tutorials(registry);
  game::register_creatures(registry);
  game::register_camera(registry);
  game::register_checks(registry);
  game::register_effects(registry);
}

void start_run() { game::start_frontend_run(); }

}  // namespace game
