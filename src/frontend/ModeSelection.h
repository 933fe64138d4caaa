#pragma once

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
}

namespace game {

// The mode selection: a button per mode (entry n - 1 for mode n, child 0 its
// highlight) stores the mode number; Play moves on to the next screen behind the
// loading screen; Back, or Escape, returns to the screen before.
class ModeSelection : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  std::vector<ObjectRef> ModeBtns;
  ObjectRef PlayBtn;
  ObjectRef Loading;
  platform::Ref<platform::Image> LoadingTitile;
  std::shared_ptr<platform::Sprite> LoadingAd;

  void onUpdate() override;

  void SelectMode(int SelectNum);
  void OnPlayBtn();
  void OnBackBtn();
  // Towards the scene at that index; the screen after this one is the next in the list.
  void LoadingScreen(int SceneNum, float TimeToLoad);
  platform::Sequence LoadingWait(int SceneNum, float TimeToLoad);
  void SetLoadingText();

  static void reflect(platform::Reflector<ModeSelection>& r);
};

}  // namespace game
