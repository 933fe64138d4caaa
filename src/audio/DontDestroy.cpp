#include "audio/DontDestroy.h"

#include "common/FirstInstance.h"
#include "common/ProgressKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Catalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace game {

void DontDestroy::reflect(platform::Reflector<DontDestroy>& r) {
  r.describe("The second music player, which survives scene loads and swaps its clip where the catalogue says.");
  r.instance(&DontDestroy::instance)
      .field("MainMenuClip", &DontDestroy::MainMenuClip)
      .field("GamePlayClip", &DontDestroy::GamePlayClip)
      .field("PlayBtnSound", &DontDestroy::PlayBtnSound)
      .field("audioSource", &DontDestroy::audioSource);
}

void DontDestroy::takeOwnSource() {
  audioSource = platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>());
}

void DontDestroy::onStart() {
  takeOwnSource();
  if (!keepFirstInstance(*this, instance)) return;
  if (platform::activePersistentMusic(world()) == platform::SceneMusic::Menu)
    if (platform::AudioSource* s = audioSource.get()) s->clip = MainMenuClip;
}

void DontDestroy::onSceneLoaded() {
  // Only the surviving player acts; an object kept by another component on it hears
  // its first load before onStart has made it the player.
  if (instance.get() != this) return;
  takeOwnSource();
  platform::AudioSource* s = audioSource.get();
  if (!s) return;
  // Music off keeps the player running at volume 0, so switching music back on at a
  // later load is heard at once.
  const int music = prefs().getInt(keys::kMusic);
  if (music == 1) {
    s->volume = 1.0f;
    if (s->clip) s->play();
  } else if (music == 0) {
    s->volume = 0.0f;
  }
  std::shared_ptr<platform::AudioClip> clip;
  const platform::SceneMusic here = platform::activePersistentMusic(world());
  if (here == platform::SceneMusic::Menu)
    clip = MainMenuClip;
  else if (here == platform::SceneMusic::Gameplay)
    clip = GamePlayClip;
  else
    return;
  if (!clip) return;
  s->clip = std::move(clip);
  s->play();
}

}  // namespace game
