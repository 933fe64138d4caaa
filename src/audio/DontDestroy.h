#pragma once

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <memory>

namespace platform {
class AudioSource;
}

namespace game {

// The second music player: survives scene loads, applies "Music" to its own source at
// every load and swaps its clip where the catalogue's "persistentMusic" says (the main
// menu unless it says otherwise). Also holds the main menu's Play button sound.
class DontDestroy : public platform::Behaviour {
 public:
  std::shared_ptr<platform::AudioClip> MainMenuClip;
  std::shared_ptr<platform::AudioClip> GamePlayClip;
  platform::Ref<platform::AudioSource> PlayBtnSound;
  platform::Ref<platform::AudioSource> audioSource;  // taken from the own object
  static inline platform::Ref<DontDestroy> instance;

  void onStart() override;
  void onSceneLoaded() override;

  static void reflect(platform::Reflector<DontDestroy>& r);

 private:
  void takeOwnSource();
};

}  // namespace game
