#pragma once
// Switches between several cameras, one active at a time: the key C or a button moves on
// to the next one, after the last back to the first.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {
class Camera;
}

namespace game {

class CameraIndexChange : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::Camera>> cameras;
  int currentCameraIndex = 0;

  void onStart() override;
  void onUpdate() override;

  void changeCamera();

  static void reflect(platform::Reflector<CameraIndexChange>& r);

 private:
  platform::Camera* at(int index) const;  // nullptr outside the list or for a gone camera
  void announce(int index) const;
};

}  // namespace game
