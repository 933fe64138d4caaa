#pragma once
// Turns its object about its own axes at a constant rate, by scaled frame time, while
// enabled (display models on the selection screens).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;

class AutoSpin : public Component {
 public:
  Vec3 degreesPerSecond{0.0f, 30.0f, 0.0f};

  static void reflect(Reflector<AutoSpin>& r);

  void onUpdate() override;
};

}  // namespace platform
