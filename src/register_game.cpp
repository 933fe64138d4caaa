#include "register_game.h"

#include "audio/RegisterAudio.h"
#include "frontend/RegisterFrontend.h"
#include "monetisation/RegisterMonetisation.h"
#include "play/RegisterPlay.h"
#include "scripting/RegisterScripting.h"

namespace game {

void register_game(platform::Registry& registry) {
  register_play(registry);
  register_scripting(registry);
  register_frontend(registry);
  register_monetisation(registry);
  register_audio(registry);
}

}  // namespace game
