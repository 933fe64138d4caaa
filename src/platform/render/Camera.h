#pragma once
// A view into the world. Projection uses the world's screen size (ScreenSystem) with a
// vertical field of view. Screen points are pixels with the origin at the bottom-left
// corner; their z is the distance in front of the camera along its forward axis.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/content/Assets.h"
#include "platform/content/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;
class World;

HG_ENUM(DepthTextureMode, None, Depth, DepthNormals)

struct CameraRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  // Drawn over each finished image through this material (a full-screen pass); none
  // when empty. The material is the shared asset: its shader reads the camera's image.
  std::shared_ptr<Material> fullScreenPass;

  // Called after each image this camera renders, the full-screen pass included.
  std::function<void(Camera&)> onPostRender;

  static void reflect(Reflector<Camera>& r);

  // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
  static Camera* main(World& world);

  void onEnable() override;
  void onDisable() override;

  // Behind the camera z is negative and x, y come out mirrored through the centre, as a
  // perspective divide gives them; callers that pin markers to the edges rely on that.
  Vec3 worldToScreenPoint(const Vec3& point) const;
  // z of `screen` is the distance in front of the camera.
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  // From the near plane through the pixel.
  CameraRay screenPointToRay(const Vec3& screen) const;
  float aspect() const;  // screen width / height

  std::uint64_t renderedFrames() const { return rendered_; }
  void noteRendered();  // RenderSystem, once per frame while active and enabled

 private:
  float tanHalfFov() const;
  Vec2 screenSize() const;

  std::uint64_t rendered_ = 0;
};

}  // namespace platform
