#pragma once

#include "platform/core/Component.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

// Its children are the rider models in rider-index order; it shows the stored rider's.
class CutScenePlayerPosition : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<CutScenePlayerPosition>& r);
  void onStart() override;
};

}  // namespace game
