#pragma once

#include "platform/content/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;

HG_ENUM(LightType, Directional, Point, Spot)

class Light : public Component {
 public:
  LightType type = LightType::Point;
  float intensity = 1.0f;
  Color color;
  float range = 10.0f;
  float spotAngle = 30.0f;

  static void reflect(Reflector<Light>& r);

  // The render observers hear of a change; NaN is ignored.
  void setIntensity(float value);
};

}  // namespace platform
