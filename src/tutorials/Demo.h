#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// The demo's hint panels, one after another: the first a second after the scene starts,
// each further one when the content calls OnDemo; the call after the last step hides the
// frame and stores "Demo" = 1.
class Demo : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> DemoObj;
  std::vector<platform::Ref<platform::GameObject>> DemoList;
  int DemoNum = 0;  // the next step to show

  void onStart() override;
  void OnDemo();

  static void reflect(platform::Reflector<Demo>& r);

 private:
  void finish();
};

}  // namespace game
