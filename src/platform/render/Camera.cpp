#include "platform/render/Camera.h"

#include <cmath>
#include <string_view>

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {
// The divide by depth has no answer at the camera's own plane; a hair in front of it
// gives a far-off but finite point instead of infinities downstream.
constexpr float kMinDepth = 1e-6f;
}  // namespace

void Camera::reflect(Reflector<Camera>& r) {
  r.describe("A camera; the enabled one tagged MainCamera is the main camera.");
  r.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depthTextureMode", &Camera::depthTextureMode)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("fullScreenPass", &Camera::fullScreenPass);
}

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

// The first enabled camera of o's object when o is tagged as the main camera. o must be
// active in the hierarchy.
Camera* mainCameraOn(GameObject& o) {
  if (!o.compareTag(kMainCameraTag)) return nullptr;
  for (Camera* c : o.getComponents<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

// The world's search order (depth first, parents before children), skipping inactive
// subtrees: nothing below an object inactive in the hierarchy is active in it.
Camera* firstMainCameraBelow(GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  if (Camera* c = mainCameraOn(o)) return c;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* child = o.child(i))
      if (Camera* c = firstMainCameraBelow(*child)) return c;
  return nullptr;
}
}  // namespace

Camera* Camera::main(World& world) {
  // Asked every frame by game code: the active scene, searched first by the world too,
  // nearly always holds the answer, and its inactive levels need not be walked.
  for (const auto& root : world.activeScene().roots)
    if (Camera* c = firstMainCameraBelow(*root)) return c;
  for (GameObject* o : world.findAllWithTag(kMainCameraTag))
    if (Camera* c = mainCameraOn(*o)) return c;
  return nullptr;
}

void Camera::onEnable() { world().system<RenderSystem>().attach(*this); }

void Camera::onDisable() {
  // Looked up with findSystem and checked for null, so a world without a render system leaves
  // nothing to detach from.
  if (auto* sys = world().findSystem<RenderSystem>()) sys->detach(*this);
}

Vec2 Camera::screenSize() const {
  const auto& s = world().system<ScreenSystem>();
  return s.size();
}

float Camera::aspect() const {
  const Vec2 s = screenSize();
  return s.x / s.y;
}

float Camera::tanHalfFov() const {
  // The clamp keeps the tangent positive and finite, as the projection divides by it: 0 becomes
  // 0.01 degrees. NaN and infinity fall back to 60.
  const float fov = std::isfinite(fieldOfView) ? math::clamp(fieldOfView, 0.01f, 179.99f) : 60.0f;
  return std::tan(fov * 0.5f * math::kDeg2Rad);
}

Vec3 Camera::worldToScreenPoint(const Vec3& point) const {
  const Transform& t = transform();
  // The conjugate of a unit rotation is its inverse, so this takes the point into camera space.
  const Vec3 local = glm::conjugate(t.rotation()) * (point - t.position());
  float depth = local.z;
  if (std::fabs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
  const Vec2 size = screenSize();
  const float tanHalf = tanHalfFov();
  const float ndcX = local.x / (depth * tanHalf * aspect());
  const float ndcY = local.y / (depth * tanHalf);
  // With a 90 degree view on a 200x100 screen, local (2, 1, 2) gives ndc (0.5, 0.5) and pixel
  // (150, 75). z stays the true depth, not the clamped one.
  return Vec3((ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  const Vec2 size = screenSize();
  const float tanHalf = tanHalfFov();
  const float ndcX = screen.x / size.x * 2.0f - 1.0f;
  const float ndcY = screen.y / size.y * 2.0f - 1.0f;
  const Vec3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

CameraRay Camera::screenPointToRay(const Vec3& screen) const {
  const Vec2 size = screenSize();
  const float tanHalf = tanHalfFov();
  const float ndcX = screen.x / size.x * 2.0f - 1.0f;
  const float ndcY = screen.y / size.y * 2.0f - 1.0f;
  const Vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
  const Transform& t = transform();
  const Quat q = t.rotation();
  CameraRay ray;
  // Scaled before normalizing, so the origin lies on the near plane even for off-centre pixels.
  ray.origin = t.position() + q * (local * nearClipPlane);
  ray.direction = math::normalize(q * local);
  return ray;
}

void Camera::noteRendered() {
  // Counted before the hook runs, so the hook sees this frame included in renderedFrames().
  ++rendered_;
  if (onPostRender) onPostRender(*this);
}

}  // namespace platform
