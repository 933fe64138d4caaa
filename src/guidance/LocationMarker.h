#pragma once
// The on-screen objective marker, placed on the objective itself: a copy of
// `mapTemplate` in the HUD that sits over the objective's projected position, is pinned
// to the screen edges when the objective is off screen or behind the viewpoint, and
// shows the distance in whole metres.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Image;
class Text;
class UiRect;
}  // namespace platform

namespace game {

class LocationMarker : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> mapTemplate;  // root: an image; first child: a text
  platform::Ref<platform::Image> img;
  // The viewpoint's object (its transform measures distance and facing): the main
  // camera as it was when the marker was last shown.
  platform::Ref<platform::GameObject> targets;
  platform::Ref<platform::Text> Meter;
  platform::Vec3 offSet{0.0f};  // pixels; z is ignored

  static constexpr float kShowDistance = 15.0f;
  static constexpr float kSideMargin = 150.0f;  // added to the image width, split on both sides
  static constexpr float kTopAllowance = 70.0f;

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onFixedUpdate() override;

  void OnSet();

  static void reflect(platform::Reflector<LocationMarker>& r);

 private:
  platform::Ref<platform::UiRect> rect_;  // the copy's rect, placed every step
};

}  // namespace game
