#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// When it starts, its object grows from nothing to full size over 1 s.
class ScaleOnEnable : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<ScaleOnEnable>& r) { r.describe("When it starts, its object grows from nothing to full size over 1 s."); }
  void onStart() override;
};

}  // namespace game
