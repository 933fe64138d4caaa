#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// A triangle wave of game time x speed between 0 and 1 drives whatever the object
// carries: sprite, text and image colours between col1 and col2, a mesh's material
// between red and white, a light's intensity from 0 to 5, a canvas group's alpha from 0.4.
class flasher : public platform::Behaviour {
 public:
  float speed = 0.0f;
  platform::Color col1;
  platform::Color col2;

  void onUpdate() override;
  static void reflect(platform::Reflector<flasher>& r);
};

}  // namespace game
