/*
 * Declares nine independent behaviours that need no caller beyond the engine's lifecycle calls.
 * Those overriding onEnable react to every activation, while those overriding onStart act once.
 * Where a private act() exists, the override only starts it and the sequence does the waiting and
 * the work.
 */
#pragma once
// Components designers put on task objects: they act by themselves when their object
// becomes active (or once, at its first activation).

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace platform {
class SkinnedMeshRenderer;
}

namespace game {

// The three enums hold the same values but are distinct types, so a value of one can't be assigned
// to a field of another.
HG_ENUM(Status, Active, DeActive);
HG_ENUM(ActiveStatus, Active, DeActive);
HG_ENUM(ObjActiveStatus, Active, DeActive);

// Switches a list of other objects on or off together, after a single shared Delay.
class AutoActive : public platform::Behaviour {
 public:
  Status activeStatus = Status::Active;
  std::vector<platform::Ref<platform::GameObject>> TargetObj;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoActive>& r);

 private:
  platform::Sequence act();
};

// Does the same job as AutoActive, but with its own enum and field names, so their registered
// settings are not interchangeable.
class SetActiveStatusMultiObj : public platform::Behaviour {
 public:
  ObjActiveStatus activeStatus = ObjActiveStatus::Active;
  float Delay = 0.0f;
  std::vector<platform::Ref<platform::GameObject>> Obj;

  void onEnable() override;
  static void reflect(platform::Reflector<SetActiveStatusMultiObj>& r);

 private:
  platform::Sequence act();
};

// Has no target list because it acts on the object it sits on.
class SetActiveStatus : public platform::Behaviour {
 public:
  ActiveStatus activeStatus = ActiveStatus::Active;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<SetActiveStatus>& r);

 private:
  platform::Sequence act();
};

// Toggles renderers instead of whole objects, which keeps scripts on those objects running.
class AutoSkinnedMesh : public platform::Behaviour {
 public:
  Status activeStatus = Status::Active;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> TargetObj;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoSkinnedMesh>& r);

 private:
  platform::Sequence act();
};

class AutoDeActiveObjects : public platform::Behaviour {
 public:
  // Despite the name, these objects are switched off when Delay has passed.
  std::vector<platform::Ref<platform::GameObject>> ObjectsToActive;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoDeActiveObjects>& r);

 private:
  platform::Sequence act();
};

class AutoTimeScale : public platform::Behaviour {
 public:
  float TimeScale = 1.0f;

  void onStart() override;
  static void reflect(platform::Reflector<AutoTimeScale>& r);
};

// Removes its own object 3 seconds after the start.
class AutoDestroy : public platform::Behaviour {
 public:
  void onStart() override;

 private:
  platform::Sequence act();
};

// Like AutoDestroy, but uses a 2 second timer callback instead of a sequence.
class Destroy : public platform::Behaviour {
 public:
  void onStart() override;
};

class Invoke : public platform::Behaviour {
 public:
  void onStart() override;
};

}  // namespace game
