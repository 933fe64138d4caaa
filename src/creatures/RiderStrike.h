#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <string>

namespace platform {
class AudioSource;
}

namespace game {

// The rider's strike against enemies, on the horse: pressing `Key` (or a button bound to
// Strike) fells every living enemy within `Reach`. A felled enemy is marked dead, its
// wander and agent stop, and it plays its death clip, whose events may count the kill.
class RiderStrike : public platform::Behaviour {
 public:
  float Reach = 4.0f;
  float Cooldown = 0.5f;  // seconds between two strikes
  std::string Key = "F";
  std::string DeathClip = "Death";
  platform::Ref<platform::AudioSource> StrikeSound;

  void onUpdate() override;

  void Strike();
  // Enemies felled by the strikes so far.
  int felled() const { return felled_; }

  static void reflect(platform::Reflector<RiderStrike>& r);

 private:
  float nextStrike_ = 0.0f;
  int felled_ = 0;
};

}  // namespace game
