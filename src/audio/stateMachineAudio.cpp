#include "audio/stateMachineAudio.h"

#include "audio/SoundsManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace game {

namespace {
// The horse selection screen shows wolves as display models; they stay quiet there.
constexpr int kHorseSelectionScene = 4;
}  // namespace

void stateMachineAudio::reflect(platform::Reflector<stateMachineAudio>& r) {
  r.describe(
      "On a wolf's animation state: starts a creature sound when the state is entered and stops it when it is left.");
  r.base<platform::StateBehaviour>().field("wolfSound", &stateMachineAudio::wolfSound);
}

platform::AudioSource* stateMachineAudio::source() const {
  SoundsManager* sm = SoundsManager::instance.get();
  if (!sm || world().activeSceneIndex() == kHorseSelectionScene) return nullptr;
  switch (wolfSound) {
    case WolfSound::howl: return sm->WolfHowl.get();
    case WolfSound::scratch: return sm->WolfScratch.get();
    case WolfSound::bark: return sm->WolfBark.get();
  }
  return nullptr;  // a value from content outside the enumeration
}

void stateMachineAudio::onStateEnter(platform::Animator& /*animator*/, const platform::StateInfo& /*info*/,
                                     int /*layer*/) {
  if (platform::AudioSource* s = source()) s->play();
}

void stateMachineAudio::onStateExit(platform::Animator& /*animator*/, const platform::StateInfo& /*info*/,
                                    int /*layer*/) {
  if (platform::AudioSource* s = source()) s->stop();
}

}  // namespace game
