/*
 * Publishes the tag holder through a static reference when it starts; if several start, the last
 * one replaces the others, and before that the reference is unset.
 */
#include "effects/editor/TagManager.h"

namespace game {

void TagManager::reflect(platform::Reflector<TagManager>& r) {
  r.describe("Holds the game's tag names in one place.");
  r.instance(&TagManager::instance)
      .separator("Tags")
      .field("Player", &TagManager::Player)
      .field("PlayerCollider", &TagManager::PlayerCollider)
      .field("Park", &TagManager::Park)
      .field("GameOver", &TagManager::GameOver);
}

void TagManager::onStart() { instance = platform::Ref<TagManager>(this); }

}  // namespace game
