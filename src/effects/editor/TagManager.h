#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <string>

namespace game {

// The tag names the designers use, in one place; nothing in play reads them.
class TagManager : public platform::Behaviour {
 public:
  static inline platform::Ref<TagManager> instance;
  std::string Player = "Player";
  std::string PlayerCollider = "PlayerCollider";
  std::string Park = "Park";
  std::string GameOver = "GameOver";

  void onStart() override;
  static void reflect(platform::Reflector<TagManager>& r);
};

}  // namespace game
