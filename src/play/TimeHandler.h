#pragma once

#include "platform/core/Component.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

class TimeHandler : public platform::Behaviour {
 public:
  static inline platform::Ref<TimeHandler> instance;
  static void reflect(platform::Reflector<TimeHandler>& r);
};

}  // namespace game
