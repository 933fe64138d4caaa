#pragma once

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <memory>

namespace platform {
class Image;
}

namespace game {

// A loading screen that loads a scene by index behind its panel.
class Loading : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> LoadingObj;
  platform::Ref<platform::Image> LoadingTitile;
  std::shared_ptr<platform::Sprite> LoadingAd;
  static inline platform::Ref<Loading> instance;

  void onStart() override;
  void LoadingScreen(int SceneNum, float TimeToLoad);
  void SetLoadingText();
  static void reflect(platform::Reflector<Loading>& r);
};

}  // namespace game
