#pragma once
// A plain marker placed by level designers; nothing reads it at run time.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

class Point : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> NextPoint;
  platform::Ref<platform::GameObject> Parent;
  int MyIndex = 0;

  static void reflect(platform::Reflector<Point>& r);
};

}  // namespace game
