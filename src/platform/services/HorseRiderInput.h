#pragma once
// The player's hold on the horse: while this component is enabled, the AnimalController
// on the same object takes the input axes (or the scripted steering). The game switches it
// off and on; it does nothing itself.

#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;

class AnimalInput : public Component {
 public:
  static void reflect(Reflector<AnimalInput>& r);
};

}  // namespace platform
