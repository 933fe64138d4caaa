#pragma once
// Spins a display model with the finger: a press on its collider stops the automatic spin,
// a drag turns the model about the vertical axis, a release lets it coast and slow down,
// and 4 seconds after a release the automatic spin takes over again unless a new press
// came first. The release counts wherever it ends, also off the model.

#include "common/WarnOnce.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerHandler.h"

namespace game {

class TouchControl : public platform::Behaviour, public platform::PointerHandler {
 public:
  static constexpr float kSpinResumeDelay = 4.0f;
  static constexpr float kSpeedSmoothing = 200.0f;  // fraction of the way per second

  float rotationSpeed = 1.0f;
  float lerpSpeed = 1.0f;
  platform::Vec3 theSpeed{0.0f};  // only x turns the model
  platform::Vec3 avgSpeed{0.0f};
  bool isDragging = false;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onUpdate() override;

  void EnableScript();

  static void reflect(platform::Reflector<TouchControl>& r);

 private:
  enum Missing : unsigned { kNoSpin, kNoCamera };
  void setSpin(bool on);
  void turn();

  WarnOnce once_;
};

}  // namespace game
