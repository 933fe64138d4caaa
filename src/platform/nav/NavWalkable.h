#pragma once
// Marks an object's box as navigation geometry: its top face is walked on (with the
// area id), or, as an obstacle, it cuts the mesh wherever an agent would touch it. The
// box is `size` around `center` in the object's frame, placed by its world transform.
// Read when the mesh is built (at scene load): moving the object later changes nothing.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;
namespace nav {
class NavGeometry;
}

class NavWalkable : public Component {
 public:
  Vec3 size{1.0f};
  Vec3 center{0.0f};
  int area = 0;  // 0..31
  bool obstacle = false;

  static void reflect(Reflector<NavWalkable>& r);

  void onEnable() override;  // makes sure the world's NavSystem exists to build at load

  // Adds the box; false (logged) for an area out of range or an unusable transform.
  bool addTo(nav::NavGeometry& geometry) const;
};

}  // namespace platform
