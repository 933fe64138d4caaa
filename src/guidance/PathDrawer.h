#pragma once
// A line along the navigation route from the player to a destination, with a scrolling
// texture; optionally drawn only beyond a distance, removed once the destination is
// reached, and following the checkpoint chain on the same object.

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <memory>

namespace platform {
class LineRenderer;
}

namespace game {

class CheckPoints;

class PathDrawer : public platform::Behaviour {
 public:
  // Transforms are held through their objects.
  platform::Ref<platform::GameObject> player;
  platform::Ref<platform::GameObject> destination;
  std::shared_ptr<platform::Material> pathMaterial;
  float yOffset = 0.1f;
  platform::Ref<platform::LineRenderer> lineRenderer;
  float ofset = 0.0f;
  float DistanceFactor = 10.0f;
  bool UseDistanceFactor = false;
  bool RemoveAfterReach = false;
  bool IsReached = false;
  platform::Ref<CheckPoints> Checkpoints;
  bool IsSarted = false;

  static constexpr float kScrollPerDrawing = 0.01f;
  static constexpr float kStartDelay = 1.0f;

  void onStart() override;
  void onFixedUpdate() override;

  void UpdateDestination(platform::GameObject* NextDestination);
  void DrawPath();

  static void reflect(platform::Reflector<PathDrawer>& r);

 private:
  platform::Sequence begin();
  bool route();   // false when a part is missing; a failed query still counts as drawn
  void scroll();
  bool beyondFactor() const;  // ends present
  void showLine(bool shown);
  void warnMissing();

  bool warned_ = false;
};

}  // namespace game
