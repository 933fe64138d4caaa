#pragma once

#include "audio/WolfSound.h"

#include "platform/anim/StateBehaviour.h"
#include "platform/content/Registry.h"

namespace platform {
class AudioSource;
}

namespace game {

// On a wolf's animation state: starts one of the sound manager's creature sounds when
// the state is entered and stops it when the state is left. Wolves share those
// sources, so one wolf leaving its state silences the sound for all of them.
class stateMachineAudio : public platform::StateBehaviour {
 public:
  WolfSound wolfSound = WolfSound::howl;

  void onStateEnter(platform::Animator& animator, const platform::StateInfo& info, int layer) override;
  void onStateExit(platform::Animator& animator, const platform::StateInfo& info, int layer) override;

  static void reflect(platform::Reflector<stateMachineAudio>& r);

 private:
  // The source to drive, or nullptr where the hook stays silent.
  platform::AudioSource* source() const;
};

}  // namespace game
