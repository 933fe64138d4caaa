#pragma once

#include "platform/core/Component.h"

namespace game {

// Its children are the rider models in rider-index order; it shows the stored rider's.
class CutScenePlayerPosition : public platform::Behaviour {
 public:
  void onStart() override;
};

}  // namespace game
