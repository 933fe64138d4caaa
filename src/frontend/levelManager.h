#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace platform {
class Button;
}

namespace game {

HG_ENUM(GamePlayScenes, Single, Multiple);

// The level selection: the level buttons of the stored mode, locked until their unlock
// key is 1; a button stores the level number and loads the mode's gameplay scene behind
// the loading screen. Each button's child 0 is its lock icon, child 1 its highlight.
class levelManager : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  GamePlayScenes gamePlayScenes = GamePlayScenes::Multiple;
  std::vector<ObjectRef> LevelBtnsContainer;  // entry n - 1 for mode n
  ObjectRef LevelContainer;                   // the container in use
  std::vector<platform::Ref<platform::Button>> levelButton;
  platform::Ref<platform::Button> NextBtn;
  ObjectRef Loading;

  void onStart() override;

  void levelSetting(int levelNum);
  void NextSceneBtn();
  void BackSceneBtn();
  platform::Sequence LoadingWait(int SceneNum, float TimeToLoad);

  static void reflect(platform::Reflector<levelManager>& r);

 private:
  bool chooseContainer(int mode);
};

}  // namespace game
