#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Shows the level's objective texts while the rider is mounted and the ride-the-horse
// hint while not.
class MountDismountLinkedWithObjectives : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Objectives;
  platform::Ref<platform::GameObject> HorseRideTxt;
  platform::Ref<platform::GameObject> LevelsMissionData;
  bool StoryMode = false;

  void onStart() override;
  void onUpdate() override;
  static void reflect(platform::Reflector<MountDismountLinkedWithObjectives>& r);
};

}  // namespace game
