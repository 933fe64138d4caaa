#pragma once
// An emitter's play state. A looping system plays until stopped; one that does not loop
// ends `duration` seconds of game time after it was played.

#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5.0f;  // seconds of game time

  static void reflect(Reflector<ParticleSystem>& r);

  void onEnable() override;   // playOnAwake plays here
  void onDisable() override;  // an inactive emitter stops

  // Playing a system that is already playing keeps it going from where it is. On a
  // disabled system or an inactive object it does nothing (with a warning).
  void play();
  void stop();
  bool isPlaying() const;
  int playCount() const { return plays_; }  // accepted play() calls

 private:
  bool playing_ = false;
  double startedAt_ = 0.0;
  int plays_ = 0;
};

}  // namespace platform
