#include "play/PlayerPosition.h"

#include "platform/core/GameObject.h"

namespace game {

using platform::GameObject;

void PlayerPosition::reflect(platform::Reflector<PlayerPosition>& r) {
  r.describe("Puts Player at the place and facing of PlayerPositionRef when it starts.");
  r.field("PlayerPositionRef", &PlayerPosition::PlayerPositionRef).field("Player", &PlayerPosition::Player);
}

void PlayerPosition::onStart() {
  GameObject* ref = PlayerPositionRef.get();
  GameObject* player = Player.get();
  if (!ref || !player) return;
  player->transform().setPosition(ref->transform().position());
  player->transform().setRotation(ref->transform().rotation());
}

}  // namespace game
