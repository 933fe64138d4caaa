#pragma once
// Small components that tie the player and the scene content to the gameplay
// manager and the task sequencer.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// On the player: reacts to trigger objects named "TaskUpdate", "LevelComplete" and
// "LevelFail", each firing once because the object is hidden.
class GameController : public platform::Behaviour {
 public:
  void onTriggerEnter(platform::Collider& other) override;
};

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

class PlayerPosition : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> PlayerPositionRef;
  platform::Ref<platform::GameObject> Player;

  void onStart() override;
  static void reflect(platform::Reflector<PlayerPosition>& r);
};

// Its children are the rider models in rider-index order.
class CutScenePlayerPosition : public platform::Behaviour {
 public:
  void onStart() override;
};

class StartOfTheGame : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> ActualGame;
  platform::Ref<platform::GameObject> DemoGame;

  void onStart() override;
  static void reflect(platform::Reflector<StartOfTheGame>& r);
};

class TimeHandler : public platform::Behaviour {
 public:
  static inline platform::Ref<TimeHandler> instance;
};

}  // namespace game
