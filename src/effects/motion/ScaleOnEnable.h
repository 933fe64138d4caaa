#pragma once

#include "platform/core/Component.h"

namespace game {

// When it starts, its object grows from nothing to full size over 1 s.
class ScaleOnEnable : public platform::Behaviour {
 public:
  void onStart() override;
};

}  // namespace game
