#pragma once
// The scare creature: it stands in its idle pose until the rider enters its trigger, then
// screams, shakes the device and walks to the ground under the camera, where it vanishes.

#include "common/WarnOnce.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace platform {
class Animator;
class AudioSource;
class NavMeshAgent;
}  // namespace platform

namespace game {

class StagAI : public platform::Behaviour {
 public:
  // How far below (or around) the camera the walk looks for the navigation mesh: the
  // camera itself is in the air, off the mesh.
  static constexpr float kCameraGroundSearch = 60.0f;

  platform::Ref<platform::NavMeshAgent> Agent;
  platform::Ref<platform::GameObject> Player;
  platform::Ref<platform::Animator> AnimObj;  // the creature's visible body
  platform::Ref<platform::AudioSource> ScaryScrem;
  bool HasTarget = false;

  void onStart() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onFixedUpdate() override;

  static void reflect(platform::Reflector<StagAI>& r);

 private:
  enum Missing : unsigned { kNoBody, kNoAgent, kNoCamera, kNoGround, kNoScream };
  void playState(const char* state);

  bool onPath_ = false;  // the last walk found a path to the camera's ground
  WarnOnce once_;
};

}  // namespace game
