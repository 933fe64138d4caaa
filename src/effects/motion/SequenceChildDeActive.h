#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

// Once, when it starts: its children stand at StartScale, then shrink to nothing from the
// last to the first, 0.25 s apart, each over 1 s.
class SequenceChildDeActive : public platform::Behaviour {
 public:
  int MaxCount = 0;
  int CurrentCount = 0;
  platform::Vec3 StartScale{1.0f};

  void onStart() override;
  void OnScale();
  static void reflect(platform::Reflector<SequenceChildDeActive>& r);
};

}  // namespace game
