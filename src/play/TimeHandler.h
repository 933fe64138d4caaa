#pragma once

#include "platform/core/Component.h"

namespace game {

class TimeHandler : public platform::Behaviour {
 public:
  static inline platform::Ref<TimeHandler> instance;
};

}  // namespace game
