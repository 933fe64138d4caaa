#include "register_game.h"

namespace game {

void register_game(platform::Registry& /*registry*/) {}

}  // namespace game
