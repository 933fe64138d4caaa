#pragma once
// What the scene looks like this frame, read from the world without changing it: the
// main camera's matrices, the render settings, the lights, and every drawable as an
// instance of one of three unit meshes. The GL side only uploads and draws this, so
// the whole of it is checked without a display.
//
// A mesh renderer draws as its object's collider (a solid one before a trigger), its
// character controller's capsule, or its navigation box, in its material's colour; a
// capsule is a cylinder between two spheres. Horses (the horse/rider controller) draw as
// a small figure built from the same meshes, with their rider while mounted; a
// character controller with no renderer draws as its capsule. Line renderers become
// camera-facing ribbons and playing particle systems simple bursts.

#include "platform/core/Math.h"
#include "platform/render/RenderSettings.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Camera;
class Transform;
class World;
}  // namespace platform

namespace window {

enum class MeshKind : std::uint8_t { Box, Sphere, Cylinder };
inline constexpr std::size_t kMeshKinds = 3;

// Unit meshes: the box spans [-0.5, 0.5], the sphere has radius 1, the cylinder radius 1
// and runs from y -0.5 to 0.5.
struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 emission{0.0f};  // rgb added unlit; w is 1 where a textured material shows a pattern
};

struct SortedInstance {
  MeshKind mesh = MeshKind::Box;
  Instance instance;
  float depth = 0.0f;  // along the camera's forward axis
};

struct DirectionalLight {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
  glm::vec3 color{1.0f};                   // times intensity
};

struct RibbonVertex {
  glm::vec3 position{0.0f};
  glm::vec4 color{1.0f};
};

struct SceneFrame {
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool fog = false;
  glm::vec4 fogColor{0.5f};
  platform::FogMode fogMode = platform::FogMode::ExponentialSquared;
  float fogDensity = 0.0f;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  glm::vec3 ambient{0.2f};
  std::vector<DirectionalLight> lights;  // a default sun when the scene has none
  std::array<std::vector<Instance>, kMeshKinds> opaque;
  std::vector<SortedInstance> transparent;  // far to near
  std::vector<RibbonVertex> ribbons;        // triangle list, drawn blended

  void clear();
  std::size_t instanceCount() const;
};

struct SceneOptions {
  bool showTriggers = false;  // trigger zones as faint boxes, for the developer panel
};

inline constexpr std::size_t kMaxLights = 4;

// Left-handed, as the runtime's axes: view = rotation^-1 * translate(-position).
glm::mat4 viewMatrix(const platform::Transform& camera);
// Perspective with the screen's aspect, depth to [-1, 1]; matches Camera::worldToScreenPoint.
glm::mat4 projectionMatrix(const platform::Camera& camera);

// Fills `out` (its storage is reused from frame to frame).
void extractScene(platform::World& world, const SceneOptions& options, SceneFrame& out);

}  // namespace window
